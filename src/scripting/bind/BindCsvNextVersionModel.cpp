// csvNextVersionModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvNextVersionModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvNextVersionModel(Bindings& b) {
  b.Class<NextVersionModel>("NextVersionModel")
      .Property("Id", &NextVersionModel::Id)
      .Property("PicName", &NextVersionModel::PicName);
  b.Table("csvNextVersionModel")
      .ReadOnlyField("dict", &csvNextVersionModel::dict)
      .Function("GetModelWithId", &csvNextVersionModel::GetModelWithId);
}

}  // namespace bingo::bind
