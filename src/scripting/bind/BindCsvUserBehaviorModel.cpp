// csvUserBehaviorModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvUserBehaviorModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvUserBehaviorModel(Bindings& b) {
  b.Class<UserBehaviorModel>("UserBehaviorModel")
      .Property("Id", &UserBehaviorModel::Id)
      .Property("Type", &UserBehaviorModel::Type)
      .Property("Value", &UserBehaviorModel::Value);
  b.Table("csvUserBehaviorModel")
      .ReadOnlyField("dict", &csvUserBehaviorModel::dict)
      .Function("GetItemData", &csvUserBehaviorModel::GetItemData);
}

}  // namespace bingo::bind
