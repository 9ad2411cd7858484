// The daily bonus: the raw rows themselves and the third "#" pieces of the last row's awards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "config/csvModel.h"

namespace bingo {

struct DailyAwardAdd {
  std::int32_t type = 0;
  std::vector<std::int32_t> parameter;
};

class csvDailyBonusModel : public csvModel {
 public:
  static inline CsvRows arr = CsvMgr::Empty();  // the row cache's own list, shared and read-only
  static inline std::int32_t OneNumber = 0;
  static inline std::int32_t TwoNumber = 0;
  static inline std::vector<std::shared_ptr<DailyAwardAdd>> OneAdd;  // not filled by the loader

  static void ReadFromCSV(const std::string& path);
  static void Reset() {
    arr = CsvMgr::Empty();
    OneNumber = 0;
    TwoNumber = 0;
    OneAdd.clear();
  }
};

}  // namespace bingo
