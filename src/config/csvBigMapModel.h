// The map table: every level of the hall map with its costs, experience and score per mark, picture
// pages and rewards. Loading also records the event links and sets every level's picture page to 1 in
// the player state, through TablePlayerLink.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

// Exactly the keys "Type", "Id" and "Num"; a null entry stands for a reward text that did not parse.
using BigMapReward = std::shared_ptr<const std::map<std::string, std::int32_t>>;

struct BigMapModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Number = 0;
  std::int32_t Map_Type = 0;  // 0 experience level, 1 event (score) level, 2 festival level
  std::int32_t Ball_Type = 0;
  std::int32_t Level_unlock = 0;
  std::int32_t Level_unlock2 = 0;
  std::int32_t gameType = 0;  // 0 main-line row, 1 event row
  bool hasHalloween = false;
  std::int32_t halloweenId = 0;
  std::string Ticket_cost;
  std::int32_t Extra_cost = 0;
  std::int32_t Server_Type = 0;
  std::string Opening_item;
  float Puzzlecard = 0;
  std::string Mark_exp;
  std::string Mark_score;
  std::string Scale;
  std::string Progress_rewards;
  std::string Complete_rewards;
  std::int32_t Picture_rewards = 0;
  std::int32_t Ticket_rewards = 0;
  std::string Ticket_rewardsStr;
  std::int32_t Event_id = 0;
  std::vector<std::int32_t> Card_pos;
  std::int32_t Switch = 0;
  std::optional<std::string> IconAnimationABPath;
  std::int32_t AniPicCount = 0;
  std::string IconAndSuoLueABPath = "PlayMainline/playmainline.respak";
  std::int32_t Play_type = 0;
  engine::OrderedMap<std::int32_t, std::int32_t> Mark_expDic;
  engine::OrderedMap<std::int32_t, std::int32_t> Mark_scoreDic;
  engine::OrderedMap<std::int32_t, std::int32_t> Ticket_costDic;
  engine::OrderedMap<std::int32_t, std::vector<BigMapReward>> progress_rewardDic;
  std::vector<BigMapReward> Complete_rewardArr;
  std::vector<std::int32_t> RowsAndColumns;
};

class csvBigMapModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<BigMapModel>> dict;
  static inline engine::OrderedMap<std::int32_t, std::string> name;
  static inline engine::OrderedMap<std::int32_t, std::int32_t> scaleID;
  static inline std::vector<std::shared_ptr<BigMapModel>> holidayArr;
  static inline engine::OrderedMap<std::int32_t, std::int32_t> gameId_halloweenIdDic;

  // Fails at once without a player link, and at its first step on a second load in one run.
  static void ReadFromCSV(const std::string& path);

  // Composite cells; each throws TableError (reason only) on a number part that is no integer.
  struct Unlock {
    std::int32_t gameType = 0, Level_unlock = 0, Level_unlock2 = 0, halloweenId = 0;
    bool hasHalloween = false;
  };
  static Unlock HandleUnlockStr(std::string_view cell);
  static void HandleTicketCost(BigMapModel& model);
  static void HandleMarkExp(BigMapModel& model);
  static void HandleMarkScore(BigMapModel& model);
  static void HandleProgressRewardStr(BigMapModel& model);
  static BigMapReward CreateBaseRewardModel(std::string_view text);

  // Page N of Scale into RowsAndColumns and scaleID; a page beyond the last keeps the current page.
  // A page below 1 or a malformed page throws TableError and leaves the row as it was.
  static void GetPicRowsAndColumns(const std::shared_ptr<BigMapModel>& model, std::int32_t page);
  // RowsAndColumns of the level's row; nullopt when the table has no such row.
  static std::optional<std::vector<std::int32_t>> GetPicRowsAndColumns(std::int32_t playId);
  static void HandleCompleteRewardStr(const std::shared_ptr<BigMapModel>& model, std::string_view CompleteRewardsStr,
                                      std::int32_t page);
  // The whole page change (rows and columns, pieces, ticket reward, completion reward) or nothing.
  static void ApplyPage(const std::shared_ptr<BigMapModel>& model, std::int32_t page);

  static std::shared_ptr<BigMapModel> GetBigMapData(std::int32_t id) { return dict.Get(id); }
  static std::shared_ptr<BigMapModel> GetBigMapDataWithUnlockLevel(std::int32_t unlockLevel);
  static std::shared_ptr<BigMapModel> GetModelWithNumber(std::int32_t number);
  static std::int32_t GetLastOpenGameId2(std::int32_t playerLevel);
  // -1 once the level is below the table's lowest unlock level (or on an empty table).
  static std::int32_t GetLastOpenGameId(std::int32_t playerLevel);
  static std::shared_ptr<BigMapModel> GetNearestActiveModelWithMainLineModel(
      const std::shared_ptr<BigMapModel>& mainLineModel);
  static std::shared_ptr<BigMapModel> GetNearestActiveModel();
  static std::optional<std::vector<BigMapReward>> GetRowProgressRewardArr(std::int32_t gameId, std::int32_t row);
  static std::optional<std::vector<BigMapReward>> GetCompleteRewardArr(std::int32_t gameId);
  static std::int32_t GetBigMapCount() { return static_cast<std::int32_t>(dict.Size()); }
  static std::int32_t GetEvent_id(std::int32_t id);
  static const std::vector<std::shared_ptr<BigMapModel>>& GetHolidayArr() { return holidayArr; }
  static std::optional<std::vector<std::int32_t>> GetCard_pos(std::int32_t id);
  static std::int32_t Getcard_sum(std::int32_t gameid);

  static void Reset();
};

namespace LuaCallVelk {
// The level's picture rows and columns, for the scripts.
inline std::optional<std::vector<std::int32_t>> GetPicRowsAndColumns(std::int32_t playId) {
  return csvBigMapModel::GetPicRowsAndColumns(playId);
}
}  // namespace LuaCallVelk

}  // namespace bingo
