/*
 * Registers the layers by plain calls, so the order of the lines is the order of registration.
 */
#include "app/ClientSetup.h"

#include "core/GameManager.h"
#include "hall_map/HallMapRegistry.h"
#include "hall_ui/HallLinks.h"
#include "room/RoomRegistry.h"

namespace app {

void RegisterAll() {
  bingo::GameManager::RegisterLayers();
  bingo::RegisterHallUi();
  bingo::RegisterRoom();
  bingo::RegisterHallMap();
}

}  // namespace app
