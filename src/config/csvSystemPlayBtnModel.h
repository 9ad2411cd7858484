// Buttons of the hall's system-play panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct SystemPlayBtnModel {
  std::int32_t Id = 0;
  std::string BtnImageName;
  std::string SystemPlayName;
  std::string ShowPrefab;
};

class csvSystemPlayBtnModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<SystemPlayBtnModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<SystemPlayBtnModel> GetBigMapData(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
