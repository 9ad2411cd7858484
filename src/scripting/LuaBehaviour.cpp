#include "scripting/LuaBehaviour.h"

#include "scripting/Sandbox.h"

namespace bingo {

void LuaBehaviour::PushSelf(lua_State* L) { Conv<LuaBehaviour*>::Push(L, this); }

bool LuaBehaviour::SetUpFromFile() {
  PrepareEnvironment();
  // The module reader confines the name to the data folder, checks the bytes against the digest
  // list and logs every refusal or missing file itself.
  std::string text, message;
  if (!ReadModule(luaScriptPath, &text, &message)) return false;
  return RunScript(text);
}

void LuaBehaviour::OnCreate() {
  if (SetUpFromFile()) RegisterNetEvent();
}

void LuaBehaviour::OnStart() { CallStart(); }

}  // namespace bingo
