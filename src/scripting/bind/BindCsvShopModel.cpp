// csvShopModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvShopModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Exposes the shop rows and the static fields of their table. No lookup function is bound here, so
// scripts reach the rows through the table's fields and then use the row's own properties.
void BindCsvShopModel(Bindings& b) {
  // The quoted strings are the names scripts use, and they match the C++ members letter for
  // letter, as in Dicount_num and Sale_Deriction. The compiler checks the member pointer but not
  // the string, so a rename on one side still builds while scripts using the old name lose the
  // field.
  b.Class<ShopModel>("ShopModel")
      .Property("Id", &ShopModel::Id)
      .Property("Content", &ShopModel::Content)
      .Property("Page_type", &ShopModel::Page_type)
      .Property("Product", &ShopModel::Product)
      .Property("Discount_product", &ShopModel::Discount_product)
      .Property("Price", &ShopModel::Price)
      .Property("Discount_price", &ShopModel::Discount_price)
      .Property("VIP_points", &ShopModel::VIP_points)
      .Property("Daily_bonus", &ShopModel::Daily_bonus)
      .Property("TournamentScore", &ShopModel::TournamentScore)
      .Property("Card_num", &ShopModel::Card_num)
      .Property("Isdiscount", &ShopModel::Isdiscount)
      .Property("Dicount_num", &ShopModel::Dicount_num)
      .Property("Discount_sales1", &ShopModel::Discount_sales1)
      .Property("Discount_sales2", &ShopModel::Discount_sales2)
      .Property("Discount_sales3", &ShopModel::Discount_sales3)
      .Property("Discount_rate", &ShopModel::Discount_rate)
      .Property("System_id", &ShopModel::System_id)
      .Property("Sale_Deriction", &ShopModel::Sale_Deriction)
      .Property("Sale_Mode", &ShopModel::Sale_Mode);
  // Scripts can't replace these fields, yet the ShopModel properties stay assignable, so a row
  // found through a map can still be changed. As with the rows, spellings such as SupriseMode and
  // LadderGIftDeriction1 are part of the script interface.
  b.Table("csvShopModel")
      .ReadOnlyField("dict", &csvShopModel::dict)
      .ReadOnlyField("dict1", &csvShopModel::dict1)
      .ReadOnlyField("dict2", &csvShopModel::dict2)
      .ReadOnlyField("LuckyMode", &csvShopModel::LuckyMode)
      .ReadOnlyField("dayMode", &csvShopModel::dayMode)
      .ReadOnlyField("MonthMode", &csvShopModel::MonthMode)
      .ReadOnlyField("SupriseMode", &csvShopModel::SupriseMode)
      .ReadOnlyField("LuckyDeriction", &csvShopModel::LuckyDeriction)
      .ReadOnlyField("dayDeriction", &csvShopModel::dayDeriction)
      .ReadOnlyField("MonthDeriction", &csvShopModel::MonthDeriction)
      .ReadOnlyField("SupriseDeriction", &csvShopModel::SupriseDeriction)
      .ReadOnlyField("LadderGIftDeriction1", &csvShopModel::LadderGIftDeriction1)
      .ReadOnlyField("LadderGIftDeriction2", &csvShopModel::LadderGIftDeriction2);
}

}  // namespace bingo::bind
