// Phases of the piggy-bank activity; the texts are the scripts' to interpret.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

// One table row; Phase doubles as the key the loader stores it under, and both numbers start at 0.
struct Activity_PiggyBankModel {
  std::int32_t Phase = 0;
  std::int32_t Coin = 0;
  std::string Reward;
  std::string Goods;
  std::string Price;
  std::string Rate;
};

class CsvActivity_PiggyBankModel : public csvModel {
 public:
  // One table for the whole program; ReadFromCSV adds to it without clearing, so phases of an
  // earlier load stay until Reset.
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<Activity_PiggyBankModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<Activity_PiggyBankModel> GetActivity_PiggyBankModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
