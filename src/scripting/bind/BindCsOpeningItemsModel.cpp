// csOpeningItemsModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csOpeningItemsModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsOpeningItemsModel(Bindings& b) {
  b.Class<OpeningItems>("OpeningItems")
      .Property("Id", &OpeningItems::Id)
      .Property("Base_DropRate", &OpeningItems::Base_DropRate)
      .Property("Activity_DropRate", &OpeningItems::Activity_DropRate)
      .Property("Chest_Rate", &OpeningItems::Chest_Rate)
      .Property("PowerUp_Rate", &OpeningItems::PowerUp_Rate);
  b.Table("csOpeningItemsModel")
      .ReadOnlyField("dict", &csOpeningItemsModel::dict)
      .Function("GetOpeningItemsId", &csOpeningItemsModel::GetOpeningItemsId);
}

}  // namespace bingo::bind
