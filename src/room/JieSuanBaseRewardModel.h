// One reward of a settlement, as the scripts build it.
#pragma once

#include <cstdint>

namespace bingo {

struct JieSuanBaseRewardModel {
  int32_t Type = 0;
  int32_t Id = 0;
  int32_t Num = 0;
};

}  // namespace bingo
