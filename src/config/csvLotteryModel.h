// Lotteries by id. A repeated id is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct LotteryModel {
  std::int32_t Id = 0;
  std::int32_t Default_cost = 0;
  std::string Rewardlist;
  std::string Reward_bonus;
};

class csvLotteryModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<LotteryModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<LotteryModel> GetLotteryData(std::int32_t Id) { return dict.Get(Id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
