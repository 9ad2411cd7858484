// The root layer's standalone components in the registry, and the reset of the root object's statics
// between tests.
#include "core/CustomFontImportor.h"
#include "core/GameManager.h"
#include "core/InputFieldScaler2.h"
#include "resources/PackRegistry.h"

namespace bingo {

void GameManager::RegisterRootComponents() {
  InputFieldScaler2::Register();
  CustomFontImportor::Register();
}

void GameManager::ResetForTests() {
  ResetCoreUiForTests();
  hasInitGame = false;
  loggedMissingUpdater_ = false;
  ResetPacksForTests();
  CustomFontImportor::ResetForTests();
  ResetStartupForTests();
}

}  // namespace bingo
