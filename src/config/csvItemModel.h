// Items (power-ups): daub rates per card count, call and mark conditions, pay-out factors.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct ItemModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Rate_type = 0;
  std::optional<std::string> Item_use;  // never filled by the loader
  engine::OrderedMap<std::int32_t, std::string> card_DaubRate_dict;  // card count 1, 2, 4, 8 -> rate text
  std::int32_t CallCondition_1 = 0;
  std::int32_t CallCondition_2 = 0;
  std::int32_t CallCondition_3 = 0;
  std::int32_t CallCondition_4 = 0;
  std::int32_t CallCondition_5 = 0;
  std::optional<std::vector<std::int32_t>> Value_AB;  // absent for an empty cell
  float MarkCondition_1 = 0;
  float MarkCondition_2 = 0;
  float MarkCondition_3 = 0;
  float MarkCondition_4 = 0;
  engine::OrderedMap<std::int32_t, float> PayoutState_Factor;
};

class csvItemModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<ItemModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<ItemModel> GetItemData(std::int32_t id) { return dict.Get(id); }
  // nullopt for an unknown item; a card count the item does not list throws TableError.
  static std::optional<std::string> GetItemOddsData(std::int32_t id, std::int32_t card_num);
  // -1 for an unknown item; a state the item does not list throws TableError.
  static float GetPayoutState_Factorint(std::int32_t id, std::int32_t state_num);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
