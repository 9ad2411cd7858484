#include "resources/CheckActiveManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace bingo {

void CheckActiveManager::OnCreate() {
  CheckActiveManager* live = Instance.Get();
  if (live && live != this && !live->IsMarkedForDestroy()) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
}

void CheckActiveManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void CheckActiveManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("CheckActiveManager")) return;
  registry.Register<CheckActiveManager>("CheckActiveManager", "Behaviour")
      .Field("progressImg", &CheckActiveManager::progressImg)
      .Field("progressText", &CheckActiveManager::progressText);
}

void CheckActiveManager::ResetForTests() { Instance = nullptr; }

}  // namespace bingo
