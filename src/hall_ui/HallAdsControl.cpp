/*
 * Shows or hides the rewarded-video button each frame and plays a video on a tap. OnFrame decides
 * from counts in Player, the current scene and the ad manager's cool-down, while BtnClick checks
 * readiness again before showing and then restarts the cool-down of the same placement. OnStart
 * binds the tap and the server's count message, and OnDestroy takes the message handler back.
 */
#include "hall_ui/HallAdsControl.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MessageBody.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"

namespace bingo {

namespace {

constexpr const char* kHallPlacement = "Reward_main";
constexpr const char* kRoomPlacement = "Reward_room";

// Adding and removing both build the handler here, so owner, name and method match and the removal
// can find the entry OnStart added.
PackageEventHandler VideoNumHandler(HallAdsControl* owner) {
  return PackageEventHandler::Of(owner, "AdsVideoNumRet", &HallAdsControl::AdsVideoNumRet);
}

// The placement's cool-down allows a show (a missing entry is added as -1) and the last poll found a
// video; not a fresh query.
bool Allowed(const char* placement) {
  IronManager* ads = IronManager::instanse.Get();
  return ads && ads->CheckCountDownTimeAllowShow(placement) && IronManager::IsRewardReady;
}

}  // namespace

void HallAdsControl::AdsVideoNumRet(const std::shared_ptr<Package>& pack) {
  // The 2 is the size of the short read next; a missing or rejected packet leaves the old count.
  if (!pack || !ResetToBody(*pack, 2, "HallAdsControl.AdsVideoNumRet")) return;
  Player::daily_ads_click = pack->ReadShort();
}

void HallAdsControl::BtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  // Set before the checks, so it holds 1 even after a tap that shows no video.
  Player::ad_video_type = 1;
  if (Player::RewardVideoCount <= 0) return;
  IronManager* ads = IronManager::instanse.Get();
  if (!ads) {
    engine::Log::Warning("HallAdsControl: no ad manager");
    return;
  }
  const char* placement = Player::currentScene == PlayerCurrentScene::PlayerAtHallScene    ? kHallPlacement
                          : Player::currentScene == PlayerCurrentScene::PlayerAtReadyScene ? kRoomPlacement
                                                                                          : nullptr;
  // Outside the hall and the ready room there is no placement, and the tap ends here.
  if (!placement || !ads->CheckIsRewardVideoReady()) return;
  ads->ShowRewardVideo(placement);
  ads->ResetCountDownTime(placement, static_cast<float>(Player::RewardVideo_Ad1_interval1));
}

void HallAdsControl::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::SC_AdsVideoNum_Ret, VideoNumHandler(this));
  registered_ = true;
  if (auto* button = AdBtn ? AdBtn->Get<engine::Button>() : nullptr)
    button->onClick.Add(this, [this] { BtnClick(); });
  else
    engine::Log::Warning("HallAdsControl: \"" + Object().Name() + "\" has no ad button to bind");
}

void HallAdsControl::OnFrame() {
  if (!AdBtn) return;
  const bool inHall = Player::currentScene == PlayerCurrentScene::PlayerAtHallScene;
  const bool inRoom = Player::currentScene == PlayerCurrentScene::PlayerAtReadyScene;
  bool wanted = false;
  // With 3 against a RewardVideoCount of 5 this branch decides; with 5 against 5 the button needs
  // the round-interval flag below, and without it wanted stays false and the button hides in every
  // scene.
  if (Player::RewardVideo_Ad2_Count < Player::RewardVideoCount) {
    if (inHall)
      wanted = Allowed(kHallPlacement);
    else if (inRoom)
      wanted = Allowed(kRoomPlacement);
    else
      return;  // other scenes keep the button as it is
  } else if (Player::IsShowBtnForRewardVideo_RoundInterval2) {
    // Unlike the branch above, other scenes hide the button here.
    wanted = (inRoom && Allowed(kRoomPlacement)) || (inHall && Allowed(kHallPlacement));
  }
  // SetActive runs on a change only, not every frame.
  if (AdBtn->ActiveSelf() != wanted) AdBtn->SetActive(wanted);
}

void HallAdsControl::OnDestroy() {
  // An object destroyed before its OnStart has added no handler, so there is nothing to remove.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::SC_AdsVideoNum_Ret, VideoNumHandler(this));
  registered_ = false;
}

void HallAdsControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallAdsControl")) return;
  registry.Register<HallAdsControl>("HallAdsControl", "Behaviour")
      .Field("timeText", &HallAdsControl::timeText)
      .Field("AdBtn", &HallAdsControl::AdBtn)
      .Operation("BtnClick", &HallAdsControl::BtnClick);
}

}  // namespace bingo
