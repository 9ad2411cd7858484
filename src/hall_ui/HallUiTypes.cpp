/*
 * Gathers the hall interface's component registrations and its static resets into two calls.
 * RegisterHallUiTypes runs the Register function of one class after another, which enters the
 * class into the shared ComponentRegistry under its name, and ends with the name table of
 * MyAnimationType. ResetHallUiForTests calls ResetForTests on the classes that it lists. The
 * developer tools join both calls only when BINGO_DEV_TOOLS is defined, the same condition that
 * guards their includes. A new hall component joins by its include and its Register line here.
 */
#include "hall_ui/HallUiTypes.h"

#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/BottomGameItemClick.h"
#include "hall_ui/EvaluateModelControl.h"
#include "hall_ui/FBInvitation.h"
#include "hall_ui/FBLogInTips_ForFriend.h"
#include "hall_ui/FBMgr.h"
#include "hall_ui/Friend_CollectGift.h"
#include "hall_ui/Friend_Invite.h"
#include "hall_ui/Friend_SendGift.h"
#include "hall_ui/Guide.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallAdsControl.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/PopUpWindowClose.h"
#include "hall_ui/ShowBottomGameList.h"
#include "hall_ui/ShowFriened.h"
#include "hall_ui/ShowSetting.h"
#include "hall_ui/ShowSystemPlayUI.h"
#include "hall_ui/TopUI.h"
#include "hall_ui/UIFriends.h"
#include "hall_ui/UISettings.h"
#include "hall_ui/UIadvertising.h"
#include "hall_ui/UIadvertising2.h"
// The hall widgets.
#include "hall_ui/HallComingClickControl.h"
#include "hall_ui/HallGamePointClickColorControl.h"
#include "hall_ui/HallPetControl.h"
#include "hall_ui/HallShowRank.h"
#include "hall_ui/HallShowTopPic.h"
#include "hall_ui/SetMidRightProgress.h"
#include "hall_ui/ShowGuidePlayInfo.h"
#include "hall_ui/ShowHalloweenMsg.h"
// The activity column, the shop, the VIP button and the sales push.
#include "hall_ui/ActiveBtnPrefab.h"
#include "hall_ui/HallActiveModelForTimeDown.h"
#include "hall_ui/HallActiveTimeLimit.h"
#include "hall_ui/HallAwardTimeRefreshControl.h"
#include "hall_ui/ShowActiveAwardTime.h"
#include "hall_ui/ShowActiveBtn.h"
#include "hall_ui/ShowBuyPushView.h"
#include "hall_ui/ShowShop.h"
#include "hall_ui/ShowVip.h"
#if defined(BINGO_DEV_TOOLS)
#include "hall_ui/devtools/ImageTest.h"
#include "hall_ui/devtools/NewBehaviourScript.h"
#include "hall_ui/devtools/ShowUserInfo.h"
#include "hall_ui/devtools/TestEditBtnControl.h"
#include "hall_ui/devtools/TestTree.h"
#include "hall_ui/devtools/TestWeapon.h"
#endif
#include "engine/scene/ComponentRegistry.h"
#include "network/NetToSever.h"
#include "network/UIDisconnect.h"
#include "network/UiHooks.h"

namespace bingo {

// A repeated call is possible because a Register such as that of HallShowRank, HallShowTopPic or
// IronManager looks its name up first and returns when it is already there.
void RegisterHallUiTypes() {
  NetToSever::Register();
  UIDisconnect::Register();
  MidCanvasControl::Register();
  TopUI::Register();
  GuideCanvasControl::Register();
  Guide::Register();
  MyPassEvent::Register();
  AchievementCanvasControl::Register();
  // This only makes the type known. The ad SDK starts later, in OnStart of the manager that
  // claimed instanse.
  IronManager::Register();
  HallAdsControl::Register();
  UIadvertising::Register();
  UIadvertising2::Register();
  UISettings::Register();
  ShowSetting::Register();
  EvaluateModelControl::Register();
  PopUpWindowClose::Register();
  Animators::Register();
#if defined(BINGO_DEV_TOOLS)
  // Without BINGO_DEV_TOOLS these classes are neither included nor registered here, so a template
  // that carries one of them depends on a developer build.
  TestEditBtnControl::Register();
  TestEditBtnBoolShow::Register();
  TestTree::Register();
  TestWeapon::Register();
  ImageTest::Register();
  NewBehaviourScript::Register();
  ShowUserInfo::Register();
#endif
  // The friends screens and the share test screen.
  ShowFriened::Register();
  UIFriends::Register();
  Friend_SendGift::Register();
  Friend_CollectGift::Register();
  Friend_Invite::Register();
  FBLogInTips_ForFriend::Register();
  FBInvitation::Register();
  FBMgr::Register();
  // The game-variant list and the system-play loader.
  ShowBottomGameList::Register();
  BottomGameItemClick::Register();
  ShowSystemPlayUI::Register();
  // The hall widgets.
  HallShowTopPic::Register();
  HallShowRank::Register();
  HallPetControl::Register();
  HallComingClickControl::Register();
  HallGamePointClickColorControl::Register();
  SetMidRightProgress::Register();
  ShowGuidePlayInfo::Register();
  ShowHalloweenMsg::Register();
  // The activity column, the shop, the VIP button and the sales push.
  ShowActiveBtn::Register();
  ActiveBtnPrefab::Register();
  HallAwardTimeRefreshControl::Register();
  ShowActiveAwardTime::Register();
  HallActiveModelForTimeDown::Register();
  HallActiveTimeLimit::Register();
  ShowShop::Register();
  ShowVip::Register();
  ShowBuyPushView::Register();
  // Ties the text names to the numbers 0 to 26. A lookup by name has to use the spelling given
  // here, for example TextRallChange for 10, and a changed number would give existing data another
  // animation.
  engine::ComponentRegistry::Instance().RegisterEnum<MyAnimationType>({
      {"Move", 0}, {"Bezier", 1}, {"BezierScale", 2}, {"BezierScaleWait", 3}, {"Scale", 4}, {"Alpha", 5},
      {"Fade", 6}, {"MoveAndAlpha", 7}, {"MoveScaleAlpha", 8}, {"TextChange", 9}, {"TextRallChange", 10},
      {"ShowObj", 11}, {"HiddenObj", 12}, {"ChangeImage", 13}, {"Destroy", 14}, {"JumpScene", 15},
      {"PunchScale", 16}, {"OneLineAnimationPlay", 17}, {"Wait", 18}, {"ViewPushOutWithHelper", 19},
      {"ShowBoom", 20}, {"PlayAudioRewardAppear", 21}, {"PlayAudioNumberChangeBegain", 22},
      {"PlayAudioNumberChangeEnd", 23}, {"PlayAudioGetReward", 24}, {"Shake", 25}, {"CallBack", 26}});
}

void ResetHallUiForTests() {
  MidCanvasControl::ResetForTests();
  TopUI::ResetForTests();
  GuideCanvasControl::ResetForTests();
  AchievementCanvasControl::ResetForTests();
  // Clears the static ad state and ShowAdsHandler, but not the ShowUIadvertising hook that
  // IronManager also installs; that one lives in UiHooks, which has its own reset below.
  IronManager::ResetForTests();
  AnimationManager::ResetForTests();
  NetToSever::ResetForTests();
  UiHooks::ResetForTests();
#if defined(BINGO_DEV_TOOLS)
  // Needs the same condition as the include of TestWeapon.h, or the name would be undeclared.
  TestWeapon::ResetForTests();
#endif
}

}  // namespace bingo
