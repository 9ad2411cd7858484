// Festival events with their tasks, exchange needs, completion awards and sale ids.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct FestivalEventModel {
  std::int32_t Id = 0;
  std::string Name;
  std::string Task_type;
  std::string Exchange_need;
  std::vector<std::string> Exchange_needNew;
  std::string Complete_awards;
  std::string Sale_id;
};

class Mod_FestivalEvent : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<FestivalEventModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<FestivalEventModel> GetFestivalEventModell(std::int32_t id) { return dict.Get(id); }
  // The item ids of the first exchange group; nullopt for an unknown event; a piece whose text before
  // "*" is no integer throws TableError.
  static std::optional<std::vector<std::int32_t>> GetMod_OpeningItems(std::int32_t id);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
