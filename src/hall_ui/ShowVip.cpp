/*
 * The icon is drawn from Player::vipLevel, once at start and again on each user-info packet, while
 * a tap adds the VIP window to the pop-up queue by bundle path and template name. The packet only
 * signals that something changed; its content is not read.
 */
#include "hall_ui/ShowVip.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

PackageEventHandler RefreshHandler(ShowVip* owner) {
  return PackageEventHandler::Of(owner, "RefreshUserInfoShowUI", &ShowVip::RefreshUserInfoShowUI);
}

}  // namespace

void ShowVip::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
  registered_ = true;
  if (auto* button = Get<engine::Button>()) button->onClick.Add(this, [this] { BtnClick(); });
  // Sets the first icon without waiting for a packet.
  ChangeBtnIcon();
}

void ShowVip::OnDestroy() {
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
  registered_ = false;
}

void ShowVip::ChangeBtnIcon() {
  // Level 3 asks for "VipUI_3". If there is no such sprite, the current icon stays.
  auto sprite = LuaCallVelk::GetVipIconImage("VipUI_" + std::to_string(Player::vipLevel));
  if (!sprite) return;
  if (auto* image = Get<engine::Image>()) image->SetSprite(sprite);
}

// Player::vipLevel must already be up to date when this runs, or the old icon is set again.
void ShowVip::RefreshUserInfoShowUI(const std::shared_ptr<Package>&) { ChangeBtnIcon(); }

void ShowVip::BtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("ShowVip: no pop-up layer; the VIP window is not queued");
    return;
  }
  mid->AddPush(ABName::VipPrefab, kBundlePath, kTemplate, -1, nullptr, nullptr, false, true, 3, true);
  // An active background means a window is up, and the new entry then waits behind it.
  if (!(mid->blackBg && mid->blackBg->ActiveSelf())) mid->ShowPush();
}

void ShowVip::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowVip")) return;
  registry.Register<ShowVip>("ShowVip", "Behaviour")
      .Operation("BtnClick", &ShowVip::BtnClick)
      .Operation("ChangeBtnIcon", &ShowVip::ChangeBtnIcon);
}

}  // namespace bingo
