// GameManager's script members held by scripting: downLuaScriptDict, a live map of script bytes.
#include "scripting/ScriptEnv.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindGameManagerScripts(Bindings& b) {
  b.Table("GameManager").Field("downLuaScriptDict", &ScriptEnv::downLuaScriptDict);
}

}  // namespace bingo::bind
