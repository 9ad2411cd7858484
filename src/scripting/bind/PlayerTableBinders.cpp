#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void AddPlayerTableBinders() {
  Bindings::Add("Player.operations", &BindPlayerOperations);
  Bindings::Add("CsvMgr", &BindCsvMgr);
  Bindings::Add("csvBigMapModel", &BindCsvBigMapModel);
  Bindings::Add("csvLevelModel", &BindCsvLevelModel);
  Bindings::Add("csvBetChangeModel", &BindCsvBetChangeModel);
}

std::vector<std::map<std::string, std::int32_t>> RewardListForScripts(const std::vector<BigMapReward>& rewards) {
  std::vector<std::map<std::string, std::int32_t>> out;
  out.reserve(rewards.size());
  for (const BigMapReward& r : rewards) out.push_back(r ? *r : std::map<std::string, std::int32_t>{});
  return out;
}

}  // namespace bingo::bind
