// csvDailyChallengesModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvDailyChallengesModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvDailyChallengesModel(Bindings& b) {
  b.Class<DailyChallengeModel>("DailyChallengeModel")
      .Property("Id", &DailyChallengeModel::Id)
      .Property("Name", &DailyChallengeModel::Name)
      .Property("type", &DailyChallengeModel::type)
      .Property("num", &DailyChallengeModel::num);
  b.Table("csvDailyChallengesModel")
      .ReadOnlyField("typeS", &csvDailyChallengesModel::typeS)
      .ReadOnlyField("dict", &csvDailyChallengesModel::dict)
      .Function("GetDailyChallengeModel", &csvDailyChallengesModel::GetDailyChallengeModel);
}

}  // namespace bingo::bind
