// Win-rate tools; the first row of an id stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct WinRateToolsModel {
  std::int32_t Id = 0;
  std::int32_t NarrowWin_chance = 0;
  std::int32_t ApproachWin_chance = 0;
  std::int32_t Top3_chance = 0;
  std::int32_t Top10_chance = 0;
  std::int32_t After10_chance = 0;
};

class csvWinRateToolsModel : public csvModel {
 public:
  // One dictionary for the whole class; loading adds to what is there, so Reset must come first
  // for new values of a known id to count.
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<WinRateToolsModel>> dict;

  static void ReadFromCSV(const std::string& path);
  // Null for an id that was not loaded.
  static std::shared_ptr<WinRateToolsModel> GetWinRateToolsModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
