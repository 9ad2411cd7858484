// Buttons of the hall's bottom list of game variants.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct BottomGameBtnModel {
  std::int32_t Id = 0;
  std::string BtnImageName;
  std::string RootAssetName;
  std::string SceneAssetName;
  std::string SceneName;
};

class csvBottomGameBtnModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<BottomGameBtnModel>> dict;

  static void ReadFromCSV(const std::string& path);
  // Returns a button from this class's own dict, not a level of the map table.
  static std::shared_ptr<BottomGameBtnModel> GetBigMapData(std::int32_t id) { return dict.Get(id); }
  // Drops only the table's references: a record that a caller still holds lives on through its
  // shared_ptr.
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
