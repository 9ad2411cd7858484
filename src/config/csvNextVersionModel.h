// Pictures of the next-version notice, by position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct NextVersionModel {
  std::int32_t Id = 0;
  std::string PicName;
};

class csvNextVersionModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<NextVersionModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<NextVersionModel> GetModelWithId(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
