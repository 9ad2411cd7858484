// csvSystemPlayBtnModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvSystemPlayBtnModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvSystemPlayBtnModel(Bindings& b) {
  b.Class<SystemPlayBtnModel>("SystemPlayBtnModel")
      .Property("Id", &SystemPlayBtnModel::Id)
      .Property("BtnImageName", &SystemPlayBtnModel::BtnImageName)
      .Property("SystemPlayName", &SystemPlayBtnModel::SystemPlayName)
      .Property("ShowPrefab", &SystemPlayBtnModel::ShowPrefab);
  b.Table("csvSystemPlayBtnModel")
      .ReadOnlyField("dict", &csvSystemPlayBtnModel::dict)
      .Function("GetBigMapData", &csvSystemPlayBtnModel::GetBigMapData);
}

}  // namespace bingo::bind
