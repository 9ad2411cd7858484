// csvAttributeModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvAttributeModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvAttributeModel(Bindings& b) {
  b.Class<AttributeModel>("AttributeModel")
      .Property("Id", &AttributeModel::Id)
      .Property("Name", &AttributeModel::Name);
  b.Table("csvAttributeModel")
      .ReadOnlyField("dict", &csvAttributeModel::dict)
      .Function("GetAttributeData", &csvAttributeModel::GetAttributeData);
}

}  // namespace bingo::bind
