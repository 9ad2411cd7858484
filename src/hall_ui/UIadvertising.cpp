/*
 * Shows whether another video can be watched and how long the wait still is, and closes when the
 * server reports a new count. The window listens for that reply from OnCreate until OnDestroy.
 * OnStart chooses the state of the watch image from Player, while OnFrame follows IronManager's
 * count-down with the text, the tint and isTime. The reply and the collect button both end in
 * CloseWindow, which destroys the window and moves the pop-up queue on.
 */
#include "hall_ui/UIadvertising.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MessageBody.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"

namespace bingo {

namespace {

// Adding and removing both build their handler here, so owner, name and method are the same in the
// two calls.
PackageEventHandler VideoNumHandler(UIadvertising* owner) {
  return PackageEventHandler::Of(owner, "Command_AdsVideoNum", &UIadvertising::Command_AdsVideoNum);
}

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void UIadvertising::Command_AdsVideoNum(const std::shared_ptr<Package>& pack) {
  // A missing packet, or one that ResetToBody rejects, is dropped before the count changes. The 2
  // matches the size of the short read next.
  if (!pack || !ResetToBody(*pack, 2, "UIadvertising.Command_AdsVideoNum")) return;
  Player::daily_ads_click = pack->ReadShort();
  // The count is stored even when the window is already closing, but a second CloseWindow would
  // move the queue on twice.
  if (Object().IsMarkedForDestroy()) return;
  if (Player::daily_ads_click < 1 && Image_WATCH) Image_WATCH->SetActive(false);
  // The queue goes on as after the collect button: the background must not stay up empty.
  CloseWindow();
}

void UIadvertising::OnSoundButton_Watch() {}

void UIadvertising::OnSoundButton_COllect() {
  // A further press while the window is being destroyed must not close it again and skip a queued
  // pop-up.
  if (Object().IsMarkedForDestroy()) return;
  hall_links::PlayHallAudio(1, "Click_effect", false);
  if (NetLobby::Instance) NetLobby::Instance->RefreshClientUserInfoUI();
  CloseWindow();
}

void UIadvertising::CloseWindow() {
  engine::Destroy(&Object());
  if (getBG && MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void UIadvertising::ShowUIadvertising() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("Friends_UI");
  auto* mid = MidCanvasControl::Instance.Get();
  // Everything is checked before cloning, so a failure leaves the background as it was.
  if (!prefab || !mid || !mid->blackBg) {
    engine::Log::Warning("UIadvertising.ShowUIadvertising: no \"Friends_UI\" template or no pop-up layer");
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal);
  // The window is a child of the background and cannot be seen while its parent is inactive.
  mid->blackBg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

void UIadvertising::OnCreate() {
  NetEventHandler::AddNetEvent(PackCommand::SC_AdsVideoNum_Ret, VideoNumHandler(this));
  registered_ = true;
  // Kept before OnFrame can tint the image grey, so that the template's colour can be put back
  // when the wait ends.
  if (watchMore) watchMoreColor = watchMore->GetColor();
  isTime = IronManager::bFristAd;
}

void UIadvertising::OnStart() {
  if (MidCanvasControl::Instance) getBG = MidCanvasControl::Instance->GetBlackBg();
  // Task type 7 hides the image even when videos are left.
  if (Player::daily_ads_click <= 0 || Player::task_type == 7) {
    isWatch = false;
    if (Image_WATCH) Image_WATCH->SetActive(false);
  } else if (Image_WATCH) {
    Image_WATCH->SetActive(true);
  }
  // The type is used up by this window; unless it is set again, the next one decides by the count
  // alone.
  Player::task_type = 0;
}

void UIadvertising::OnFrame() {
  // Before the first video the window keeps the template's look.
  if (IronManager::bFristAd) return;
  // Without an ad manager the wait counts as over.
  float left = IronManager::instanse ? IronManager::instanse->countDownTime : 0;
  if (left <= 0) {
    if (Text_time) Text_time->SetText("");
    if (watchMore) watchMore->SetColor(watchMoreColor);
    isTime = true;
  } else {
    // Rounded down: 9.7 seconds show as "9s", and 0.4 shows as "0s" while isTime is still false.
    if (Text_time) Text_time->SetText(std::to_string(static_cast<int>(std::floor(left))) + "s");
    if (watchMore) watchMore->SetColor(kGrey);
    isTime = false;
  }
}

void UIadvertising::OnDestroy() {
  // Only a handler that OnCreate added is removed, and clearing the flag makes a second call do
  // nothing.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::SC_AdsVideoNum_Ret, VideoNumHandler(this));
  registered_ = false;
}

void UIadvertising::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("UIadvertising")) return;
  registry.Register<UIadvertising>("UIadvertising", "Behaviour")
      .Field("getBG", &UIadvertising::getBG)
      .Field("Image_WATCH", &UIadvertising::Image_WATCH)
      .Field("isWatch", &UIadvertising::isWatch)
      .Field("watchMore", &UIadvertising::watchMore)
      .Field("Text_time", &UIadvertising::Text_time)
      .Field("watchMoreColor", &UIadvertising::watchMoreColor)
      .Field("isTime", &UIadvertising::isTime)
      .Field("GrayBg", &UIadvertising::GrayBg)
      .Field("time_1", &UIadvertising::time_1)
      .Operation("OnSoundButton_Watch", &UIadvertising::OnSoundButton_Watch)
      .Operation("OnSoundButton_COllect", &UIadvertising::OnSoundButton_COllect)
      .Operation("ShowUIadvertising", &UIadvertising::ShowUIadvertising);
}

}  // namespace bingo
