#include "scripting/LuaBehaviourEx.h"

#include "engine/base/Log.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

void LuaBehaviourEx::PushSelf(lua_State* L) { Conv<LuaBehaviourEx*>::Push(L, this); }

void LuaBehaviourEx::OnCreate() {
  PrepareEnvironment();
  if (!luaScript) {
    engine::Log::Error("LuaBehaviourEx: no script text on " + Object().Path());
    return;
  }
  // Checked over the asset's bytes as published; what runs is the same buffer less a UTF-8 byte order
  // mark, which the interpreter would not take. Text assets are never unscrambled.
  if (!ScriptTrust::AllowText(luaScript->name, luaScript->bytes)) return;
  RunScript(luaScript->text);
}

void LuaBehaviourEx::OnStart() {
  CallStart();
  RegisterNetEvent();
}

}  // namespace bingo
