#include "scripting/ScriptEnv.h"

#include "engine/scene/Runtime.h"
#include "scripting/Sandbox.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

LuaEnv& ScriptEnv::Shared() {
  static LuaEnv* env = new LuaEnv();  // lives to the process end, as the environment must
  return *env;
}

void ScriptEnv::Init() {
  if (bInit) return;
  bInit = true;
  AddModuleSearcher(Shared().L());
  ScriptTrust::Reload();
}

void ScriptEnv::Tick() {
  const double now = engine::Time::Now();
  if (now - lastLuaGCTime > LuaGCInterval) {
    Shared().Housekeeping();
    lastLuaGCTime = now;
  }
}

std::string ScriptEnv::GetGameVersion(int32_t id) {
  const std::string relative = "Game/Game" + std::to_string(id) + "/" + VersionFile::kName;
  VersionFileRead read = VersionFile::ReadLocal(Shared(), relative, pushRootObject);
  return read.ok ? read.version : std::string();
}

void ScriptEnv::ResetForTests() {
  Shared().Reset();
  lastLuaGCTime = 0;
  bInit = false;
  downLuaScriptDict.clear();
  pushRootObject = {};
  ScriptTrust::ResetForTests();
}

}  // namespace bingo
