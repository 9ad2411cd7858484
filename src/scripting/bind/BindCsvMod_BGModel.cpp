// CsvMod_BGModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/CsvMod_BGModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvMod_BGModel(Bindings& b) {
  b.Class<BGModel>("BGModel")
      .Property("Id", &BGModel::Id)
      .Property("Date", &BGModel::Date)
      .Property("BGname", &BGModel::BGname)
      .Property("Level", &BGModel::Level)
      .Property("PackIcon", &BGModel::PackIcon)
      .Property("PackInterface", &BGModel::PackInterface)
      .Property("StoreInterface", &BGModel::StoreInterface)
      .Property("SaleInterface", &BGModel::SaleInterface);
  b.Table("CsvMod_BGModel")
      .ReadOnlyField("dict", &CsvMod_BGModel::dict)
      .Function("ReadFromCSV", &CsvMod_BGModel::ReadFromCSV)
      .Function("GetBGModel", &CsvMod_BGModel::GetBGModel);
}

}  // namespace bingo::bind
