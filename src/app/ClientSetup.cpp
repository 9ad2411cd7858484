#include "app/ClientSetup.h"

#include "core/GameManager.h"
#include "hall_ui/HallLinks.h"

namespace app {

void RegisterAll() {
  bingo::GameManager::RegisterLayers();
  bingo::RegisterHallUi();
}

}  // namespace app
