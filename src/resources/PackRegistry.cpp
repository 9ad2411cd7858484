/*
 * Gathers the component registrations and the test resets of the packs; a new component or a class
 * with static state must be added to the matching list.
 */
#include "resources/PackRegistry.h"

#include "resources/CheckActiveManager.h"
#include "resources/CheckPointManager.h"
#include "resources/DownLoadManager.h"
#include "resources/LoadAssetBundle3.h"
#include "resources/NoticeScreens.h"
#include "resources/PackStage.h"
#include "resources/QuilHotfix.h"

namespace bingo {

void RegisterPackComponents() {
  CheckActiveManager::Register();
  CheckPointManager::Register();
  DownLoadManager::Register();
  QuilHotfix::Register();
  ShowNextVersion::Register();
  NextVersionClick::Register();
  LoadImgCustom::Register();
}

// The notice screens are not listed, as they hold no static state that changes.
void ResetPacksForTests() {
  CheckActiveManager::ResetForTests();
  CheckPointManager::ResetForTests();
  DownLoadManager::ResetForTests();
  LoadAssetBundle3::ResetForTests();
  PackStage::ResetForTests();
}

}  // namespace bingo
