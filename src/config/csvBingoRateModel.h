// Bingo chances; the first row of an id stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct BingoRateModel {
  std::int32_t Id = 0;
  std::int32_t Normal_chance = 0;
  std::int32_t PuzzleCard_chance = 0;
};

// ReadFromCSV fills the one shared dict and GetBingoRateModel reads it. Call Reset before loading
// again, or the old records win over new rows with the same Id.
class csvBingoRateModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<BingoRateModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<BingoRateModel> GetBingoRateModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
