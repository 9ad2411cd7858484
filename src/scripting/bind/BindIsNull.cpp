// IsNull(h): true for nil and for a handle whose engine object is gone.
#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindIsNull(Bindings& b) {
  b.Function("IsNull", [](LuaAny v) {
    if (lua_isnil(v.L, v.index)) return true;
    const Box* box = bridge::ToBox(v.L, v.index);
    return box != nullptr && box->Dead();
  });
}

}  // namespace bingo::bind
