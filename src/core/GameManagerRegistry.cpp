// The root layer's standalone components in the registry, and the reset of the root object's statics
// between tests.
#include "core/GameManager.h"
#include "resources/CheckActiveManager.h"

namespace bingo {

void GameManager::RegisterRootComponents() {}

void GameManager::ResetForTests() {
  ResetCoreUiForTests();
  hasInitGame = false;
  loggedMissingUpdater_ = false;
  CheckActiveManager::ResetForTests();
}

}  // namespace bingo
