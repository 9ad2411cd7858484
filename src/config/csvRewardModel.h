// Rewards by id. A repeated id is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct RewardModel {
  std::int32_t Id = 0;
  std::string Content;
  std::string RewardList;
  std::string RandomRange;
};

class csvRewardModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<RewardModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<RewardModel> GetItemData(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
