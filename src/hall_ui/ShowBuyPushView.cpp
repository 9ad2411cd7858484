/*
 * Two checks on the player's state and then a percentage draw can each end the push; after them
 * one offer is picked from those open at that moment. HandlePush is also registered as an
 * operation, and a call made that way skips the checks in OnStart.
 */
#include "hall_ui/ShowBuyPushView.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/LuaCallVelkRecommend.h"
#include "hall_ui/ShowShop.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"

namespace bingo {

void ShowBuyPushView::OnStart() {
  if (Player::isFromLoginToHall) return;
  // Both limits must be passed to skip the push: 301 tickets with 20 items still get one.
  if (Player::ticket > 300 && Player::GetItemTotalCount() > 20) return;
  HandlePush();
}

void ShowBuyPushView::HandlePush() {
  const int draw = engine::Random::Range(1, 101);
  // Range excludes its upper bound, so the draw is 1 to 100: 70 goes on and 71 stops.
  if (draw > kPushChance) return;
  std::vector<std::string> candidates;
  if (!GameManagerStatics::consumeArr.empty()) candidates.emplace_back("1");
  if (GameManagerStatics::isDiscountMallOpen == 1) candidates.emplace_back("2");
  // The third offer has no condition, so the list is never empty and the index below is always
  // valid.
  candidates.emplace_back("3");
  const std::string& chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  engine::Log::Info("ShowBuyPushView: draw " + std::to_string(draw) + ", offer " + chosen);
  if (chosen == "1") {
    std::vector<std::shared_ptr<SystemUIBtnModel>> rows;
    for (int32_t id : GameManagerStatics::hallEntryIdArr) {
      auto row = csvSystemUIBtnModel::GetItemData(id);
      if (row && row->Type == 1) rows.push_back(row);
    }
    // With no row of type 1 the push ends here; no other offer takes its place.
    if (rows.empty()) return;
    LuaCallVelk::AddRecommendModel(rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))]);
  } else if (chosen == "2") {
    // 300 tickets open tab 1, 301 open tab 2. The tab goes through Player, not through the queue
    // entry.
    Player::shop_tab = Player::ticket <= 300 ? 1 : 2;
    ShowShop::QueueShopWindow(ShowShop::kTemplate);
  } else {
    ShowShop::QueueShopWindow(ShowShop::kOfferTemplate);
  }
}

void ShowBuyPushView::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowBuyPushView")) return;
  registry.Register<ShowBuyPushView>("ShowBuyPushView", "Behaviour").Operation("HandlePush", &ShowBuyPushView::HandlePush);
}

}  // namespace bingo
