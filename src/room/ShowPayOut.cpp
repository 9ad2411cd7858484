/*
 * Computes and draws the panel's texts from the player's state and the configuration tables.
 * OnStart subscribes to the pay-out event and draws once; each event afterwards runs ShowUI again,
 * which reads its inputs afresh, so no amount is carried from one draw to the next. The cost and
 * earnings need the map and bet rows, while the piece count needs just the game id. OnDestroy ends
 * the subscription.
 */
#include "room/ShowPayOut.h"

#include <cstdint>
#include <string>

#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvLevelModel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// Adding and removing both build the handler here, so the target, name and method they pass are
// the same.
PackageEventHandler Handler(ShowPayOut* self) {
  return PackageEventHandler::Of(self, "PayOutChange", &ShowPayOut::PayOutChange);
}

}  // namespace

void ShowPayOut::OnStart() {
  if (!registered_) {
    registered_ = true;
    NetEventHandler::AddNetEvent(PackCommand::CC_PayOutChange, Handler(this));
  }
  ShowUI();
}

void ShowPayOut::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_PayOutChange, Handler(this));
}

void ShowPayOut::PayOutChange(const std::shared_ptr<Package>&) { ShowUI(); }

void ShowPayOut::ShowUI() {
  const int32_t gameId = Player::gameId;
  auto map = csvBigMapModel::GetBigMapData(gameId);
  auto bet = csvBetChangeModel::GetBetChangeData(Player::userChooseHardLevelId);
  if (!map) engine::Log::Error("ShowPayOut: no map row for game id " + std::to_string(gameId));
  if (!bet) engine::Log::Error("ShowPayOut: no bet row for bet id " + std::to_string(Player::userChooseHardLevelId));

  if (map && bet) {
    const int32_t b = bet->Bet_num;
    std::shared_ptr<LevelModel> level;
    if (map->Map_Type == 2) {
      level = csvLevelModel::GetLevelData(Player::level);
      if (!level) engine::Log::Error("ShowPayOut: no level row for level " + std::to_string(Player::level));
    }
    // A festival level's extras come from the player's level row; without it the cost and the
    // experience cannot be told.
    if (map->Map_Type != 2 || level) {
      // The sum is widened to 64 bits before adding, and level is read just for type 2, where the
      // condition above has made sure it is set. With a ticket cost of 10, a festival cost of 3,
      // an extra cost of 2 and a multiple of 2, the cost is (10 + 3 + 2) * 2 = 30.
      const int64_t extra = map->Map_Type == 2 ? int64_t{level->Festival_cost} + map->Extra_cost : 0;
      const float cost = static_cast<float>(map->Ticket_costDic.Get(1) + extra) * static_cast<float>(b);
      SetText(coinText, "x" + engine::Format("{0}", cost));
      if (map->Map_Type == 1) {
        SetText(expText, "x" + std::to_string(int64_t{map->Mark_scoreDic.Get(1)} * b));
        if (auto icon = LuaCallVelk::GetIconImage("jifen"); icon && expOrScoreImage) {
          expOrScoreImage->SetSprite(icon);
          expOrScoreImage->SetNativeSize();
        }
      } else {
        int64_t exp = int64_t{map->Mark_expDic.Get(1)} * b;
        // The level's bonus is added after the multiplication, so the bet does not scale it: 20
        // experience at a multiple of 2 with a bonus of 5 gives 45.
        if (map->Map_Type == 2 && !level->Mark_exp.empty()) exp += level->Mark_exp.front();
        SetText(expText, "x" + std::to_string(exp));
      }
    }
  }

  const int32_t* total = csvBigMapModel::scaleID.Find(gameId);
  if (!total) {
    engine::Log::Error("ShowPayOut: no picture total for game id " + std::to_string(gameId));
    return;
  }
  // Looking up with find does not insert an entry; a game without one counts as 0 pieces.
  auto owned = Player::pictureCountDict.find(gameId);
  const int32_t collected = owned == Player::pictureCountDict.end() ? 0 : owned->second;
  SetText(picText, std::to_string(collected) + "/" + std::to_string(*total));
}

void ShowPayOut::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowPayOut")) return;
  registry.Register<ShowPayOut>("ShowPayOut", "Behaviour")
      .Field("coinText", &ShowPayOut::coinText)
      .Field("expText", &ShowPayOut::expText)
      .Field("picText", &ShowPayOut::picText)
      .Field("expOrScoreImage", &ShowPayOut::expOrScoreImage)
      .Operation("ShowUI", &ShowPayOut::ShowUI);
}

}  // namespace bingo
