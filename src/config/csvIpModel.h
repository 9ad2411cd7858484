// The deployment's server addresses "Mod_Ip.csv"; row Id 1 is the one in use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct IpModel {
  std::int32_t Id = 0;
  std::string GameManagerHostUrl;
  std::string HallIp;
  std::int32_t HallPort = 0;
  std::string GameIp;
  std::int32_t GamePort = 0;
  std::string GameSlowIp;
  std::int32_t GameSlowPort = 0;
  std::string iconUrl;
};

class csvIpModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<IpModel>> dict;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<IpModel> GetIpModelData(std::int32_t id);
  // The record with Id 1, not the first row.
  static std::shared_ptr<IpModel> GetFirstModel() { return GetIpModelData(1); }
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
