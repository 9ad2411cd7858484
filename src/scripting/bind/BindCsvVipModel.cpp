// csvVipModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvVipModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvVipModel(Bindings& b) {
  b.Class<VipModel>("VipModel")
      .Property("Id", &VipModel::Id)
      .Property("Name", &VipModel::Name)
      .Property("Upgrade_point", &VipModel::Upgrade_point)
      .Property("Benefits", &VipModel::Benefits);
  b.Table("csvVipModel")
      .ReadOnlyField("dict", &csvVipModel::dict)
      .Function("GetVipData", &csvVipModel::GetVipData);
}

}  // namespace bingo::bind
