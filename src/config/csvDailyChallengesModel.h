// Daily challenges by challenge type. A repeated type is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct DailyChallengeModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t type = 0;
  std::int32_t num = 0;
};

// ReadFromCSV fills typeS and dict together, one entry in each per row, with typeS in load order.
class csvDailyChallengesModel : public csvModel {
 public:
  static inline std::vector<std::int32_t> typeS;
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<DailyChallengeModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<DailyChallengeModel> GetDailyChallengeModel(std::int32_t type) { return dict.Get(type); }
  // Both must be cleared: a type left in dict would make the next load fail as a repeat.
  static void Reset() {
    typeS.clear();
    dict.Clear();
  }
};

}  // namespace bingo
