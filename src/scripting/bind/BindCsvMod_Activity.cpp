// csvMod_Activity for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvMod_Activity.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvMod_Activity(Bindings& b) {
  b.Class<ActivityModel>("ActivityModel")
      .Property("Id", &ActivityModel::Id)
      .Property("Name", &ActivityModel::Name)
      .Property("sysId", &ActivityModel::sysId)
      .Property("Multiple", &ActivityModel::Multiple)
      .Property("Condition", &ActivityModel::Condition)
      .Property("ItemId", &ActivityModel::ItemId)
      .Property("Time", &ActivityModel::Time);
  b.Table("csvMod_Activity")
      .ReadOnlyField("dict", &csvMod_Activity::dict)
      .Function("GetItemData", &csvMod_Activity::GetItemData)
      .Function("GetModelWithSystemUIId", &csvMod_Activity::GetModelWithSystemUIId)
      .Function("GetItemid_arr", &csvMod_Activity::GetItemid_arr);
}

}  // namespace bingo::bind
