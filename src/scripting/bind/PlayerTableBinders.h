// The binders of the player operations and of the configuration tables the scripts read.
// AddPlayerTableBinders registers them once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "scripting/Bindings.h"

namespace bingo::bind {

void AddPlayerTableBinders();

void BindPlayerOperations(Bindings& b);
void BindCsvMgr(Bindings& b);
void BindCsvBigMapModel(Bindings& b);
void BindCsvLevelModel(Bindings& b);
void BindCsvBetChangeModel(Bindings& b);

// A reward list as the scripts get it: copies, an entry that did not parse as an empty map.
std::vector<std::map<std::string, std::int32_t>> RewardListForScripts(const std::vector<BigMapReward>& rewards);

}  // namespace bingo::bind
