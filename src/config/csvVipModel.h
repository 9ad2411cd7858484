// VIP levels by id. A repeated id is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct VipModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Upgrade_point = 0;
  std::string Benefits;
};

class csvVipModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<VipModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<VipModel> GetVipData(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
