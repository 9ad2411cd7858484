/*
 * Registers the binders of the player operations and configuration tables, and converts two kinds
 * of table data into containers for scripts. Both converters build new containers from the data
 * they are given, so changing a result leaves the source tables as they were.
 */
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void AddPlayerTableBinders() {
  Bindings::Add("Player.operations", &BindPlayerOperations);
  Bindings::Add("CsvMgr", &BindCsvMgr);
  Bindings::Add("LoadJsonManager", &BindLoadJsonManager);
  Bindings::Add("csvBigMapModel", &BindCsvBigMapModel);
  Bindings::Add("csvLevelModel", &BindCsvLevelModel);
  Bindings::Add("csvBetChangeModel", &BindCsvBetChangeModel);
  Bindings::Add("csvItemModel", &BindCsvItemModel);
  Bindings::Add("csOpeningItemsModel", &BindCsOpeningItemsModel);
  Bindings::Add("csvBingoRateModel", &BindCsvBingoRateModel);
  Bindings::Add("csvWinRateToolsModel", &BindCsvWinRateToolsModel);
  Bindings::Add("csvconfig_robot_info", &BindCsvconfig_robot_info);
  Bindings::Add("csvUserBehaviorModel", &BindCsvUserBehaviorModel);
  Bindings::Add("csvMod_Rank_ScoreChange", &BindCsvMod_Rank_ScoreChange);
  Bindings::Add("csvMod_Rank_TournamentAwards", &BindCsvMod_Rank_TournamentAwards);
  Bindings::Add("csvAchievementModel", &BindCsvAchievementModel);
  Bindings::Add("csvAttributeModel", &BindCsvAttributeModel);
  Bindings::Add("csvDailyBonusModel", &BindCsvDailyBonusModel);
  Bindings::Add("csvDailyChallengesModel", &BindCsvDailyChallengesModel);
  Bindings::Add("csvLotteryModel", &BindCsvLotteryModel);
  Bindings::Add("csvRewardModel", &BindCsvRewardModel);
  Bindings::Add("csvVipModel", &BindCsvVipModel);
  Bindings::Add("csvPetCardModel", &BindCsvPetCardModel);
  Bindings::Add("csvPetSystemModel", &BindCsvPetSystemModel);
  Bindings::Add("csvScratchTicketModel", &BindCsvScratchTicketModel);
  Bindings::Add("Mod_FestivalEvent", &BindMod_FestivalEvent);
  Bindings::Add("CsvMod_BGModel", &BindCsvMod_BGModel);
  Bindings::Add("csvBottomGameBtnModel", &BindCsvBottomGameBtnModel);
  Bindings::Add("csvSystemPlayBtnModel", &BindCsvSystemPlayBtnModel);
  Bindings::Add("csvMod_Activity", &BindCsvMod_Activity);
  Bindings::Add("csvActiveBtnModel", &BindCsvActiveBtnModel);
  Bindings::Add("CsvActivity_PiggyBankModel", &BindCsvActivity_PiggyBankModel);
  Bindings::Add("csvNextVersionModel", &BindCsvNextVersionModel);
  Bindings::Add("csvAllVersionModel", &BindCsvAllVersionModel);
  Bindings::Add("csvIpModel", &BindCsvIpModel);
  Bindings::Add("csvShopModel", &BindCsvShopModel);
  Bindings::Add("csvSystemUIBtnModel", &BindCsvSystemUIBtnModel);
}

std::vector<std::map<std::string, std::int32_t>> RewardListForScripts(const std::vector<BigMapReward>& rewards) {
  std::vector<std::map<std::string, std::int32_t>> out;
  out.reserve(rewards.size());
  // A null reward becomes an empty map instead of being skipped, so positions still match the
  // source: three rewards with a null second one give three maps, the middle one empty.
  for (const BigMapReward& r : rewards) out.push_back(r ? *r : std::map<std::string, std::int32_t>{});
  return out;
}

std::vector<std::shared_ptr<engine::OrderedMap<std::string, std::string>>> RowsForScripts(const CsvRows& rows) {
  std::vector<std::shared_ptr<engine::OrderedMap<std::string, std::string>>> out;
  // Null rows give an empty list, the same result as a table without rows.
  if (!rows) return out;
  const std::vector<std::string>& names = rows->Header().Names();
  out.reserve(rows->size());
  for (CsvRow row : *rows) {
    // Each row gets its own map, and the cell text is copied into new strings, so the result does
    // not depend on how long the row cache lives.
    auto cells = std::make_shared<engine::OrderedMap<std::string, std::string>>();
    // Stops at the shorter of header and row. With four column names and three cells, the fourth
    // name is absent from the map rather than present with empty text; cells beyond the header
    // have no name and are dropped.
    for (std::size_t i = 0; i < names.size() && i < row.Size(); ++i) cells->Set(names[i], std::string(row.At(i)));
    out.push_back(std::move(cells));
  }
  return out;
}

}  // namespace bingo::bind
