// csvAllVersionModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvAllVersionModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvAllVersionModel(Bindings& b) {
  b.Class<AllVersionModel>("AllVersionModel")
      .Property("FileName", &AllVersionModel::FileName)
      .Property("ABManifestName", &AllVersionModel::ABManifestName)
      .Property("Version", &AllVersionModel::Version);
  b.Table("csvAllVersionModel")
      .ReadOnlyField("dict", &csvAllVersionModel::dict)
      .Function("GetItemData", &csvAllVersionModel::GetItemData);
}

}  // namespace bingo::bind
