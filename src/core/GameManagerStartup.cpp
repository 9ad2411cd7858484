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

void GameManager::ResetStartupForTests() {
  GameUpdate::ResetForTests();
  ResourceLinks::ResetForTests();
  // The link follows the root object, which the fixtures may keep across the reset.
  ResourceLinks::retryOwner = Instance.Get();
  LoadAssetBundle2::ResetForTests();
  StagedInstall::ResetForTests();
  DownloadLimits::ResetForTests();
}

}  // namespace bingo
