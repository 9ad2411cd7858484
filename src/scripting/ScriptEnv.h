// The one script environment the whole run shares, with the root object's script statics. The root
// object GameManager (core) refers to these: GameManager::luaEnv is ScriptEnv::Shared(), and its
// lastLuaGCTime, LuaGCInterval, bInit, downLuaScriptDict, Init, GetGameVersion and the per-frame tick
// forward here, so scripting never includes core.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "scripting/Convert.h"
#include "scripting/LuaEnv.h"
#include "scripting/VersionFile.h"

namespace bingo {

class ScriptEnv {
 public:
  // Created on first use, never replaced and never disposed.
  static LuaEnv& Shared();

  static inline double lastLuaGCTime = 0;
  static constexpr double LuaGCInterval = 1.0;
  static inline bool bInit = false;
  // Script bytes by key for scripted components that take them from memory.
  static inline std::map<std::string, ByteArray> downLuaScriptDict;
  // Pushes the root object for "QuilHotfix"; empty (nil) while none exists. Set by the root object.
  static inline PushCaller pushRootObject;

  // Once per run: the module searcher and the digest list.
  static void Init();
  // The root object's first per-frame step: housekeeping when more than LuaGCInterval of engine
  // time has passed since the last one.
  static void Tick();
  // Version of the local pack of game id; "" when missing, refused or without a version.
  static std::string GetGameVersion(int32_t id);

  // A new state, an empty trust store, cleared statics. Test fixtures only.
  static void ResetForTests();
};

}  // namespace bingo
