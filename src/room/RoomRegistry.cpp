/*
 * Registers the room's component types and script binders, and resets the room's process-wide
 * state for tests. RegisterRoom runs the hall's registration first, then the component types once
 * per process, then the binders. ResetRoomForTests does not re-arm the once flag, so a later
 * RegisterRoom does not go through the component types again.
 */
#include "room/RoomRegistry.h"

#include <mutex>

#include "hall_ui/HallLinks.h"
#include "network/NetGame.h"
#include "resources/DownLoadManager.h"
#include "room/BackToHall.h"
#include "room/CardChooseClick.h"
#include "room/CountDownToBegain.h"
#include "room/EffectPool.h"
#include "room/EffectStop.h"
#include "room/GameAnimationManager.h"
#include "room/GridControl.h"
#include "room/JieSuan.h"
#include "room/LightRotation.h"
#include "room/ReadyDetailControl.h"
#include "room/ReadyHalloweenControl.h"
#include "room/ReadySceneShowPic.h"
#include "room/ReadyShowPets.h"
#include "room/ReadyShowPetsForTwoChooseOne.h"
#include "room/ShowPayOut.h"
#include "room/ShowReadyUserInfo.h"
#include "room/UpdateRoomInformation.h"
#if defined(BINGO_DEV_TOOLS)
#include "room/TestJieSuan.h"
#endif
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
  UpdateRoomInformation::Register();
  ReadyShowPets::Register();
  // Derives from the type above; its own Register also registers the base, so this pair does not
  // depend on the order here.
  ReadyShowPetsForTwoChooseOne::Register();
  ReadyHalloweenControl::Register();
  ReadySceneShowPic::Register();
  BackToHall::Register();
  EffectStop::Register();
  LightRotation::Register();
  GridControl::Register();
  JieSuan::Register();
#if defined(BINGO_DEV_TOOLS)
  TestJieSuan::Register();
#endif
}

}  // namespace

void RegisterRoom() {
  RegisterHallUi();
  // Just the component types sit behind the flag; the hall and binder calls run on each call.
  // Concurrent callers wait here until the types are in.
  static std::once_flag once;
  std::call_once(once, [] { RegisterRoomTypes(); });
  bind::AddRoomBinders();
}

void ResetRoomForTests() {
  // One line per process-wide field of the room.
  CountDownToBegain::ResetForTests();
  NetGame::ResetForTests();
  DownLoadManager::isRestartDownload = false;
  GameAnimationManager::ResetForTests();
  EffectPool::ResetForTests();
}

}  // namespace bingo
