// ABName for scripts: a read-only table of the fixed bundle values.
#include "resources/ABName.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"

namespace bingo {

void BindABName(Bindings& b) {
  TableBuilder t = b.Enum<ABName>("ABName", {});
  for (const auto& e : kABNames) t.Constant(std::string(e.name).c_str(), static_cast<lua_Integer>(e.value));
}

}  // namespace bingo
