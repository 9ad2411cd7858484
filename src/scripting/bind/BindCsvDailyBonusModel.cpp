// csvDailyBonusModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvDailyBonusModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvDailyBonusModel(Bindings& b) {
  b.Class<DailyAwardAdd>("DailyAwardAdd")
      .Property("type", &DailyAwardAdd::type)
      .Property("parameter", &DailyAwardAdd::parameter);
  b.Table("csvDailyBonusModel")
      .ReadOnlyField("OneNumber", &csvDailyBonusModel::OneNumber)
      .ReadOnlyField("TwoNumber", &csvDailyBonusModel::TwoNumber)
      .ReadOnlyField("OneAdd", &csvDailyBonusModel::OneAdd)
      // The cached rows as the scripts know them: per row, column name -> cell text.
      .Property("arr", [] { return RowsForScripts(csvDailyBonusModel::arr); });
}

}  // namespace bingo::bind
