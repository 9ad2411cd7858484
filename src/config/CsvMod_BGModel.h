// Hall backgrounds with their pack and store interfaces; a fixed file read by a loader without
// argument, so the load list (which passes one path) cannot name it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/OrderedMap.h"

namespace bingo {

struct BGModel {
  std::int32_t Id = 0;
  std::string Date;
  std::string BGname;
  std::string Level;
  std::string PackIcon;
  std::string PackInterface;
  std::string StoreInterface;
  std::optional<std::string> SaleInterface;  // never filled by the loader
};

class CsvMod_BGModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<BGModel>> dict;

  // Reads "/config/Mod_BG.csv".
  static void ReadFromCSV();
  static std::shared_ptr<BGModel> GetBGModel(std::int32_t id) { return dict.Get(id); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
