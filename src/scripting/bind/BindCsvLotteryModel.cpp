// csvLotteryModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvLotteryModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvLotteryModel(Bindings& b) {
  b.Class<LotteryModel>("LotteryModel")
      .Property("Id", &LotteryModel::Id)
      .Property("Default_cost", &LotteryModel::Default_cost)
      .Property("Rewardlist", &LotteryModel::Rewardlist)
      .Property("Reward_bonus", &LotteryModel::Reward_bonus);
  b.Table("csvLotteryModel")
      .ReadOnlyField("dict", &csvLotteryModel::dict)
      .Function("GetLotteryData", &csvLotteryModel::GetLotteryData);
}

}  // namespace bingo::bind
