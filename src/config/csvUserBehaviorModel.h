// User-behaviour values by type; every row stays, and a lookup answers the last row of an id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct UserBehaviorModel {
  std::int32_t Id = 0;
  std::int32_t Type = 0;
  float Value = 0;
};

class csvUserBehaviorModel : public csvModel {
 public:
  using Entry = engine::OrderedMap<std::int32_t, std::shared_ptr<UserBehaviorModel>>;  // one row: Id -> record
  static inline engine::OrderedMap<std::int32_t, std::vector<std::shared_ptr<Entry>>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<UserBehaviorModel> GetItemData(std::int32_t type, std::int32_t id);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
