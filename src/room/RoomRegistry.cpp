#include "room/RoomRegistry.h"

#include <mutex>

#include "hall_ui/HallLinks.h"
#include "network/NetGame.h"
#include "resources/DownLoadManager.h"
#include "room/CardChooseClick.h"
#include "room/CountDownToBegain.h"
#include "room/ReadyDetailControl.h"
#include "room/ShowPayOut.h"
#include "room/ShowReadyUserInfo.h"
#include "room/bind/RoomBinders.h"

namespace bingo {

namespace {

void RegisterRoomTypes() {
  // One line per component type of the room.
  CountDownToBegain::Register();
  CardChooseClick::Register();
  ShowPayOut::Register();
  ReadyDetailControl::Register();
  ShowReadyUserInfo::Register();
}

}  // namespace

void RegisterRoom() {
  RegisterHallUi();
  static std::once_flag once;
  std::call_once(once, [] { RegisterRoomTypes(); });
  bind::AddRoomBinders();
}

void ResetRoomForTests() {
  // One line per process-wide field of the room.
  CountDownToBegain::ResetForTests();
  NetGame::ResetForTests();
  DownLoadManager::isRestartDownload = false;
}

}  // namespace bingo
