#include "core/GameManager.h"

#include <mutex>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/ScriptedComponents.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

namespace {

void BindGameManager(Bindings& b) {
  b.Class<GameManager, engine::Behaviour>("GameManager").StaticProperty("Instance", [] { return GameManager::Instance; });
}

void RegisterBindings() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEngineBindings();
    RegisterScriptedComponents();
    RegisterResourcesBindings();
    Bindings::Add("GameManager.root", &BindGameManager);
  });
}

}  // namespace

void GameManager::Init() {
  RegisterBindings();
  if (bInit) return;
  ScriptEnv::Init();
}

std::string GameManager::GetGameVersion(int32_t id) { return ScriptEnv::GetGameVersion(id); }

void GameManager::OnCreate() {
  GameManager* live = Instance.Get();
  if (live && live != this && !live->IsMarkedForDestroy()) {
    engine::Destroy(&Object());
    return;
  }
  engine::Time::SetTargetFrameRate(30);
  Instance = this;
  engine::MarkSurvivor(&Object());
  Init();
  ScriptEnv::pushRootObject = [](lua_State* L) { Conv<engine::Ref<GameManager>>::Push(L, Instance); };
}

// The environment's tick comes first in the root object's frame.
void GameManager::OnFrame() { ScriptEnv::Tick(); }

void GameManager::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance = nullptr;
  ScriptEnv::pushRootObject = {};
}

}  // namespace bingo
