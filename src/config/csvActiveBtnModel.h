// Buttons of the hall's left activity column, one per row in table order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct ActiveBtnModel {
  std::int32_t Id = 0;
  std::string ModelPrefabName;
  std::string ActiveName;
  std::string ShowPrefab;
};

class csvActiveBtnModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<ActiveBtnModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<ActiveBtnModel> GetItemData(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
