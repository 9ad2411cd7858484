// csvRewardModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvRewardModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvRewardModel(Bindings& b) {
  b.Class<RewardModel>("RewardModel")
      .Property("Id", &RewardModel::Id)
      .Property("Content", &RewardModel::Content)
      .Property("RewardList", &RewardModel::RewardList)
      .Property("RandomRange", &RewardModel::RandomRange);
  b.Table("csvRewardModel")
      .ReadOnlyField("dict", &csvRewardModel::dict)
      .Function("GetItemData", &csvRewardModel::GetItemData);
}

}  // namespace bingo::bind
