/*
 * Brings up the hall map in a fixed order: the hall UI first, then the component types once per
 * process, then the script binders.
 */
#include "hall_map/HallMapRegistry.h"

#include <mutex>

#include "hall_map/BgScrollControl.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/EarthMapControl.h"
#include "hall_map/InputManager.h"
#include "hall_map/ScrollView.h"
#include "hall_map/ShowMapPoints.h"
#include "hall_map/ShowMapPoints2.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_map/bind/HallMapBinders.h"
#include "hall_ui/HallLinks.h"

namespace bingo {

namespace {

void RegisterHallMapTypes() {
  CheckpointClick::Register();
  ShowMapPoints3::Register();
  ShowMapPoints2::Register();
  ShowMapPoints::Register();
  BgScrollControl::Register();
  EarthMapControl::Register();
  ScrollView::Register();
  InputManager::Register();
}

}  // namespace

void RegisterHallMap() {
  RegisterHallUi();
  static std::once_flag once;
  // If a registration throws, the flag stays unset and the next call tries again. The steps before
  // and after run on each call, so they have to bear repetition themselves.
  std::call_once(once, [] { RegisterHallMapTypes(); });
  bind::AddHallMapBinders();
}

void ResetHallMapForTests() { InputManager::ResetForTests(); }

}  // namespace bingo
