// The activity list: each timed activity tied to the hall system button that stands for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct ActivityModel {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t sysId = 0;
  std::int32_t Multiple = 0;
  std::int32_t Condition = 0;
  std::vector<std::string> ItemId;
  std::int32_t Time = 0;
};

class csvMod_Activity : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<ActivityModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<ActivityModel> GetItemData(std::int32_t id) { return dict.Get(id); }
  // The first activity in table order with that sysId.
  static std::shared_ptr<ActivityModel> GetModelWithSystemUIId(std::int32_t systemUIId);
  // ItemId when the activity exists and its Condition is 1.
  static std::optional<std::vector<std::string>> GetItemid_arr(std::int32_t id);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
