// Player levels: experience to rise, level-up rewards, challenge awards, festival costs. A repeated
// level is an error, and a level without a row answers with the last row of the table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct LevelModel {
  std::int32_t Level = 0;
  std::int32_t Upgrade_exp = 0;
  std::string Awards;
  std::int32_t Ticket_Awards = 0;
  std::int32_t Card_num = 0;
  std::int32_t Challenge_Awards1 = 0;
  std::int32_t Challenge_Awards2 = 0;
  std::int32_t Challenge_AwardsVIP = 0;
  std::int32_t Festival_cost = 0;
  std::vector<std::int32_t> Mark_exp;
  std::vector<std::map<std::int32_t, std::int32_t>> AwardsArr;            // reward key -> amount, one per reward
  std::vector<std::map<std::int32_t, std::int32_t>> Challenge_AwardsArr;  // for the scripts; never filled
};

class csvLevelModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<LevelModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static void HandleAwards(LevelModel& model);
  static void HandleAwards(const std::shared_ptr<LevelModel>& model) { HandleAwards(*model); }
  // Logs "GetLevelData :" and the level, then answers as GetLevelDataMax.
  static std::shared_ptr<LevelModel> GetLevelData(std::int32_t level);
  // The level's row, else the last row; null on an empty table.
  static std::shared_ptr<LevelModel> GetLevelDataMax(std::int32_t level);
  // Mark_exp of the row GetLevelDataMax finds; null on an empty table.
  static std::optional<std::vector<std::int32_t>> GetMark_exp(std::int32_t level);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
