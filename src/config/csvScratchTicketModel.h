// Scratch-ticket awards by star rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct ScratchTicketModel {
  std::int32_t Id = 0;
  std::string Scratch_awards;
};

class csvScratchTicketModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<ScratchTicketModel>> dict;

  static void ReadFromCSV(const std::string& path);
  // The row of that star rate (the name is the scripts').
  static std::shared_ptr<ScratchTicketModel> GetPetSystemModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
