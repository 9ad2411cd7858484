// The binders of the player operations and of the configuration tables the scripts read.
// AddPlayerTableBinders registers them once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "config/csvBigMapModel.h"
#include "engine/base/OrderedMap.h"
#include "scripting/Bindings.h"

namespace bingo::bind {

void AddPlayerTableBinders();

void BindPlayerOperations(Bindings& b);
void BindCsvMgr(Bindings& b);
void BindLoadJsonManager(Bindings& b);
void BindCsvBigMapModel(Bindings& b);
void BindCsvLevelModel(Bindings& b);
void BindCsvBetChangeModel(Bindings& b);
void BindCsvItemModel(Bindings& b);
void BindCsOpeningItemsModel(Bindings& b);
void BindCsvBingoRateModel(Bindings& b);
void BindCsvWinRateToolsModel(Bindings& b);
void BindCsvconfig_robot_info(Bindings& b);
void BindCsvUserBehaviorModel(Bindings& b);
void BindCsvMod_Rank_ScoreChange(Bindings& b);
void BindCsvMod_Rank_TournamentAwards(Bindings& b);
void BindCsvAchievementModel(Bindings& b);
void BindCsvAttributeModel(Bindings& b);
void BindCsvDailyBonusModel(Bindings& b);
void BindCsvDailyChallengesModel(Bindings& b);
void BindCsvLotteryModel(Bindings& b);
void BindCsvRewardModel(Bindings& b);
void BindCsvVipModel(Bindings& b);
void BindCsvPetCardModel(Bindings& b);
void BindCsvPetSystemModel(Bindings& b);
void BindCsvScratchTicketModel(Bindings& b);
void BindMod_FestivalEvent(Bindings& b);
void BindCsvMod_BGModel(Bindings& b);
void BindCsvBottomGameBtnModel(Bindings& b);
void BindCsvSystemPlayBtnModel(Bindings& b);
void BindCsvMod_Activity(Bindings& b);
void BindCsvActiveBtnModel(Bindings& b);
void BindCsvActivity_PiggyBankModel(Bindings& b);
void BindCsvNextVersionModel(Bindings& b);
void BindCsvAllVersionModel(Bindings& b);
void BindCsvIpModel(Bindings& b);
void BindCsvShopModel(Bindings& b);
void BindCsvSystemUIBtnModel(Bindings& b);

// A reward list as the scripts get it: copies, an entry that did not parse as an empty map.
std::vector<std::map<std::string, std::int32_t>> RewardListForScripts(const std::vector<BigMapReward>& rewards);

// Rows of the row cache as copies, each column name -> cell text in the header's order.
std::vector<std::shared_ptr<engine::OrderedMap<std::string, std::string>>> RowsForScripts(const CsvRows& rows);

}  // namespace bingo::bind
