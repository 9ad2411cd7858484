// The start-up's component types in the registry, and the reset of its process-wide state between
// tests.
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "core/LoadManager.h"
#include "core/Loading.h"
#include "core/TestAudio1.h"
#include "resources/DownloadLimits.h"
#include "resources/GoToGoogleUpdate.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/ResourceLinks.h"
#include "resources/StagedInstall.h"

namespace bingo {

void GameManager::RegisterStartupComponents() {
  GoToGoogleUpdate::Register();
  TestAudio1::Register();
  LoadManager::Register();
  Loading::Register();
}

void GameManager::LinkResources() {
  ResourceLinks::retryOwner = Instance.Get();
  ResourceLinks::showPrefabClick = [](ABName abName, const std::string& localPath, const std::string& prefabName) {
    if (GameManager* root = Instance.Get()) root->ShowPrefabClick(abName, localPath, prefabName);
  };
  ResourceLinks::playHallAudio = [](int32_t channel, const std::string& name, bool loop) {
    if (GameManager* root = Instance.Get()) root->PlayHallAudio(channel, name, loop);
  };
}

void GameManager::ResetStartupForTests() {
  GameUpdate::ResetForTests();
  ResourceLinks::ResetForTests();
  // The links follow the root object, which the fixtures may keep across the reset.
  LinkResources();
  LoadAssetBundle2::ResetForTests();
  StagedInstall::ResetForTests();
  DownloadLimits::ResetForTests();
}

}  // namespace bingo
