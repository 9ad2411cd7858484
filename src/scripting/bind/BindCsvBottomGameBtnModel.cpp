// csvBottomGameBtnModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvBottomGameBtnModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvBottomGameBtnModel(Bindings& b) {
  b.Class<BottomGameBtnModel>("BottomGameBtnModel")
      .Property("Id", &BottomGameBtnModel::Id)
      .Property("BtnImageName", &BottomGameBtnModel::BtnImageName)
      .Property("RootAssetName", &BottomGameBtnModel::RootAssetName)
      .Property("SceneAssetName", &BottomGameBtnModel::SceneAssetName)
      .Property("SceneName", &BottomGameBtnModel::SceneName);
  b.Table("csvBottomGameBtnModel")
      .ReadOnlyField("dict", &csvBottomGameBtnModel::dict)
      .Function("GetBigMapData", &csvBottomGameBtnModel::GetBigMapData);
}

}  // namespace bingo::bind
