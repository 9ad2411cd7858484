// csvActiveBtnModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvActiveBtnModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvActiveBtnModel(Bindings& b) {
  b.Class<ActiveBtnModel>("ActiveBtnModel")
      .Property("Id", &ActiveBtnModel::Id)
      .Property("ModelPrefabName", &ActiveBtnModel::ModelPrefabName)
      .Property("ActiveName", &ActiveBtnModel::ActiveName)
      .Property("ShowPrefab", &ActiveBtnModel::ShowPrefab);
  b.Table("csvActiveBtnModel")
      .ReadOnlyField("dict", &csvActiveBtnModel::dict)
      .Function("GetItemData", &csvActiveBtnModel::GetItemData);
}

}  // namespace bingo::bind
