/*
 * Shows the tickets and items granted for a video and claims them when the player collects.
 * OnStart fills the rows from two amounts in Player and attaches CollectBtnClick to the button.
 * The click sends the claim, clears those amounts, closes the window and lets the pop-up queue go
 * on.
 */
#include "hall_ui/UIadvertising2.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"

namespace bingo {

namespace {

// A row with an amount shows "x<amount>"; one without keeps the template's state.
void ShowRow(engine::SceneObject* grayBg, int index, int32_t amount) {
  // With 5 tickets and 0 items, row 0 shows "x5", while the call for row 1 ends here without a
  // warning.
  if (amount <= 0) return;
  engine::SceneObject* row = grayBg ? grayBg->Child(index) : nullptr;
  if (!row) {
    engine::Log::Warning("UIadvertising2: no reward row " + std::to_string(index));
    return;
  }
  // The row is switched on before its label is looked up, so a missing text costs only the amount.
  row->SetActive(true);
  engine::SceneObject* label = row->Child(1);
  if (auto* text = label ? label->Get<engine::Text>() : nullptr)
    text->SetText("x" + std::to_string(amount));
  else
    engine::Log::Warning("UIadvertising2: reward row \"" + row->Name() + "\" has no amount text");
}

}  // namespace

void UIadvertising2::CollectBtnClick() {
  // Stops a second press from sending the claim again while the window is being destroyed.
  if (Object().IsMarkedForDestroy()) return;
  hall_links::PlayHallAudio(1, "Click_effect", false);
  if (NetLobby::Instance) {
    NetLobby::Instance->SendGetVideoRewardMsg(Player::CurrentUseRewardPlaceId);
  } else {
    engine::Log::Warning("UIadvertising2: no hall connection; the reward is not claimed");
  }
  // Both amounts are cleared even when no claim could be sent, so the next window does not show
  // them again.
  Player::get_item_numForRewardVideo = 0;
  Player::get_ticketForRewardVideo = 0;
  engine::Destroy(&Object());
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
  if (NetLobby::Instance) NetLobby::Instance->RefreshClientUserInfoUI();
}

void UIadvertising2::OnStart() {
  ShowRow(GrayBg.Get(), 0, Player::get_ticketForRewardVideo);
  ShowRow(GrayBg.Get(), 1, Player::get_item_numForRewardVideo);
  if (CollectBtn)
    CollectBtn->onClick.Add(this, [this] { CollectBtnClick(); });
  else
    engine::Log::Warning("UIadvertising2: \"" + Object().Name() + "\" has no collect button");
}

void UIadvertising2::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("UIadvertising2")) return;
  registry.Register<UIadvertising2>("UIadvertising2", "Behaviour")
      .Field("GrayBg", &UIadvertising2::GrayBg)
      .Field("CollectBtn", &UIadvertising2::CollectBtn)
      .Operation("CollectBtnClick", &UIadvertising2::CollectBtnClick);
}

}  // namespace bingo
