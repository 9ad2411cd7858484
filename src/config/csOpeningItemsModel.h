// Opening items per card number; the first row of a card number stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct OpeningItems {
  std::int32_t Id = 0;
  std::vector<std::string> Base_DropRate;
  std::vector<std::string> Activity_DropRate;
  std::int32_t Chest_Rate = 0;
  std::int32_t PowerUp_Rate = 0;  // never filled by the loader
};

class csOpeningItemsModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<OpeningItems>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<OpeningItems> GetOpeningItemsId(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
