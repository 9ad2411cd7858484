// Pet albums with their completion awards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct PetSystemModel {
  std::int32_t Id = 0;
  std::string Name;
  std::string Complete_awards;
  std::int32_t Card_num = 0;
};

class csvPetSystemModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<PetSystemModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<PetSystemModel> GetPetSystemModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
