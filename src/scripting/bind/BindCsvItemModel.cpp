// csvItemModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvItemModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Gives scripts the item rows and the lookups over them. Most row fields can be assigned, but the
// two maps held inside a row can only be read, and they are handed out by reference to the row's
// own data.
void BindCsvItemModel(Bindings& b) {
  // For card_DaubRate_dict and PayoutState_Factor, the const auto& return type keeps the lambda
  // from copying the map on each read.
  b.Class<ItemModel>("ItemModel")
      .Property("Id", &ItemModel::Id)
      .Property("Name", &ItemModel::Name)
      .Property("Rate_type", &ItemModel::Rate_type)
      .Property("Item_use", &ItemModel::Item_use)
      .ReadOnly("card_DaubRate_dict", [](ItemModel& m) -> const auto& { return m.card_DaubRate_dict; })
      .Property("CallCondition_1", &ItemModel::CallCondition_1)
      .Property("CallCondition_2", &ItemModel::CallCondition_2)
      .Property("CallCondition_3", &ItemModel::CallCondition_3)
      .Property("CallCondition_4", &ItemModel::CallCondition_4)
      .Property("CallCondition_5", &ItemModel::CallCondition_5)
      .Property("Value_AB", &ItemModel::Value_AB)
      .Property("MarkCondition_1", &ItemModel::MarkCondition_1)
      .Property("MarkCondition_2", &ItemModel::MarkCondition_2)
      .Property("MarkCondition_3", &ItemModel::MarkCondition_3)
      .Property("MarkCondition_4", &ItemModel::MarkCondition_4)
      .ReadOnly("PayoutState_Factor", [](ItemModel& m) -> const auto& { return m.PayoutState_Factor; });
  // The lookups are bound directly by address, with no wrapper, so changing a signature in
  // csvItemModel changes what scripts must pass.
  b.Table("csvItemModel")
      .ReadOnlyField("dict", &csvItemModel::dict)
      .Function("GetItemData", &csvItemModel::GetItemData)
      .Function("GetItemOddsData", &csvItemModel::GetItemOddsData)
      .Function("GetPayoutState_Factorint", &csvItemModel::GetPayoutState_Factorint);
}

}  // namespace bingo::bind
