// The root object: one per run, reached through Instance, kept across scene loads. Its script members
// refer to the scripting layer's objects (the shared environment, the script-byte map, the tick and
// the version query live there), so that scripting never includes this layer.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "network/GameManagerStatics.h"
#include "scripting/ScriptEnv.h"

namespace bingo {

class GameManager : public engine::Behaviour, public GameManagerStatics {
 public:
  // The shared environment as a field: made on first use, never replaced.
  struct LuaEnvField {
    LuaEnv& operator*() const { return ScriptEnv::Shared(); }
    LuaEnv* operator->() const { return &ScriptEnv::Shared(); }
    operator LuaEnv&() const { return ScriptEnv::Shared(); }
  };

  static inline engine::Ref<GameManager> Instance;
  static inline constexpr LuaEnvField luaEnv{};
  static inline double& lastLuaGCTime = ScriptEnv::lastLuaGCTime;
  static constexpr double LuaGCInterval = ScriptEnv::LuaGCInterval;
  static inline std::map<std::string, ByteArray>& downLuaScriptDict = ScriptEnv::downLuaScriptDict;
  // The guard of Init: true once the script loader has been registered in this run.
  static inline bool& bInit = ScriptEnv::bInit;

  // Once per run: the module loader, the digest list, and the bindings of the layers up to this one.
  static void Init();
  // The version of game id's local pack, read with this root object as "QuilHotfix"; "" without one.
  static std::string GetGameVersion(int32_t id);

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
};

}  // namespace bingo
