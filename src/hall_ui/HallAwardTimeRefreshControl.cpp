/*
 * Turns the free-bonus clock's running state into single swap requests. OnFrame compares the clock
 * with the flag from the previous look, and on a change asks NetLobby to rearrange the column
 * unless the entry now needed is already there: id 1 for the count-down, id 0 for the bonus.
 */
#include "hall_ui/HallAwardTimeRefreshControl.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/FreeBonusClock.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"

namespace bingo {

namespace {

bool HallEntriesHold(int32_t id) {
  const auto& ids = GameManagerStatics::hallEntryIdArr;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void AskForSwap() {
  if (NetLobby::Instance) NetLobby::Instance->RefreshHallLeftActiveBtnsSetPos();
}

}  // namespace

// The flag flips before the request, so a change is handled once, even if no NetLobby exists to
// answer. It starts false: a count-down already running at the first frame counts as a change, an
// idle clock doesn't.
void HallAwardTimeRefreshControl::OnFrame() {
  const bool running = free_bonus::IsRunning();
  if (running && !isShowTimeTextAndHiddenFirstObj) {
    isShowTimeTextAndHiddenFirstObj = true;
    if (!HallEntriesHold(1)) {
      AskForSwap();
      engine::Log::Info("HallAwardTimeRefreshControl: the free bonus counts down; the count-down button shows");
    }
  } else if (!running && isShowTimeTextAndHiddenFirstObj) {
    isShowTimeTextAndHiddenFirstObj = false;
    if (!HallEntriesHold(0)) {
      AskForSwap();
      engine::Log::Info("HallAwardTimeRefreshControl: the free bonus is ready; the bonus button shows");
    }
  }
}

void HallAwardTimeRefreshControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallAwardTimeRefreshControl")) return;
  registry.Register<HallAwardTimeRefreshControl>("HallAwardTimeRefreshControl", "Behaviour")
      .Field("isShowTimeTextAndHiddenFirstObj", &HallAwardTimeRefreshControl::isShowTimeTextAndHiddenFirstObj);
}

}  // namespace bingo
