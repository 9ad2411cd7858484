// Achievements by line and step (Mainline x 1000 + Rank_num) and by id; one record in both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct AchievementModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Mainline = 0;
  std::int32_t Unlock_level = 0;
  std::int32_t Rank_num = 0;
  std::string Achievement_type;
  std::string Complete_awards;
};

class csvAchievementModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<AchievementModel>> dict;
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<AchievementModel>> dictWithId;

  // Mainline x 1000 + Rank_num in 32-bit wrapping arithmetic.
  static std::int32_t Key(std::int32_t mainid, std::int32_t index);
  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<AchievementModel> GetAchievementData(std::int32_t mainid, std::int32_t index) {
    return dict.Get(Key(mainid, index));
  }
  static std::shared_ptr<AchievementModel> GetAchievementDataWithId(std::int32_t id) { return dictWithId.Get(id); }
  static void Reset() {
    dict.Clear();
    dictWithId.Clear();
  }
};

}  // namespace bingo
