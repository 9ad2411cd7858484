// The four bet multiples of the ready room with the level each unlocks at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct BetChangeModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Unlock_level = 0;
  std::int32_t Bet_num = 0;
};

class csvBetChangeModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<BetChangeModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<BetChangeModel> GetBetChangeData(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
