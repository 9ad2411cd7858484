// csvBingoRateModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvBingoRateModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvBingoRateModel(Bindings& b) {
  b.Class<BingoRateModel>("BingoRateModel")
      .Property("Id", &BingoRateModel::Id)
      .Property("Normal_chance", &BingoRateModel::Normal_chance)
      .Property("PuzzleCard_chance", &BingoRateModel::PuzzleCard_chance);
  b.Table("csvBingoRateModel")
      .ReadOnlyField("dict", &csvBingoRateModel::dict)
      .Function("GetBingoRateModel", &csvBingoRateModel::GetBingoRateModel);
}

}  // namespace bingo::bind
