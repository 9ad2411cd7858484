// csvWinRateToolsModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvWinRateToolsModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvWinRateToolsModel(Bindings& b) {
  b.Class<WinRateToolsModel>("WinRateToolsModel")
      .Property("Id", &WinRateToolsModel::Id)
      .Property("NarrowWin_chance", &WinRateToolsModel::NarrowWin_chance)
      .Property("ApproachWin_chance", &WinRateToolsModel::ApproachWin_chance)
      .Property("Top3_chance", &WinRateToolsModel::Top3_chance)
      .Property("Top10_chance", &WinRateToolsModel::Top10_chance)
      .Property("After10_chance", &WinRateToolsModel::After10_chance);
  b.Table("csvWinRateToolsModel")
      .ReadOnlyField("dict", &csvWinRateToolsModel::dict)
      .Function("GetWinRateToolsModel", &csvWinRateToolsModel::GetWinRateToolsModel);
}

}  // namespace bingo::bind
