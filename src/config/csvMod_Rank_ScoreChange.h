// Tournament score changes by rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct Mod_Rank_ScoreChange {
  std::int32_t Rate = 0;
  std::vector<std::int32_t> Score_change;
};

class csvMod_Rank_ScoreChange : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::vector<std::int32_t>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::optional<std::vector<std::int32_t>> GetScore_change(std::int32_t Rate);
  static std::vector<std::int32_t> GetKeys() { return dict.Keys(); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
