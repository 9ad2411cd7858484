// Pet cards by id, with each card's character number beside them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct PetCardModel {
  std::int32_t Id = 0;
  std::int32_t Character = 0;
  std::string Name;
  std::int32_t Star_rate = 0;
  std::int32_t Is_legendary = 0;
};

class csvPetCardModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<PetCardModel>> dict;
  static inline engine::OrderedMap<std::int32_t, std::int32_t> character;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<PetCardModel> GetPetCardModel(std::int32_t id) { return dict.Get(id); }
  // 0 for an unknown card.
  static std::int32_t GetPetCardCharacterNumberWithId(std::int32_t id);
  static std::optional<std::string> GetPetCardNameWithId(std::int32_t id);
  static void Reset() {
    dict.Clear();
    character.Clear();
  }
};

}  // namespace bingo
