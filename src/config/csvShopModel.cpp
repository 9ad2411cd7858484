#include "config/csvShopModel.h"

namespace bingo {

void csvShopModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<ShopModel>();
    model->Id = row.Int("Id");
    model->Content = row.Text("Content");
    model->Page_type = row.Int("Page_type");
    model->Product = row.Text("Product");
    model->Discount_product = row.Text("Discount_product");
    model->Price = row.Float("Price");
    model->Discount_price = row.Text("Discount_price");
    model->VIP_points = row.Text("VIP_points");
    model->Sale_Deriction = row.Text("Sale_Deriction");
    model->Sale_Mode = row.Text("Sale_Mode");
    model->System_id = row.Int("System_id");
    model->Daily_bonus = row.Text("Daily_bonus");
    model->TournamentScore = row.Text("TournamentScore");
    model->Card_num = row.Text("Card_num");
    model->Isdiscount = row.Text("Isdiscount");
    model->Dicount_num = row.Text("Dicount_num");
    model->Discount_sales1 = row.Text("Discount_sales1");
    model->Discount_sales2 = row.Text("Discount_sales2");
    model->Discount_sales3 = row.Text("Discount_sales3");
    model->Discount_rate = row.Text("Discount_rate");
    if (dict.Contains(model->Id)) row.Fail("Id", "the product id is already in the table");

    const std::int32_t id = model->Id;
    switch (model->System_id) {
      case 7:
        LuckyMode.Set(id, model->Sale_Mode);
        LuckyDeriction.Set(id, model->Sale_Deriction);
        break;
      case 8:
        dayMode.Set(id, model->Sale_Mode);
        dayDeriction.Set(id, model->Sale_Deriction);
        break;
      case 9:
        MonthMode.Set(id, model->Sale_Mode);
        MonthDeriction.Set(id, model->Sale_Deriction);
        break;
      case 10:
        SupriseMode.Set(id, model->Sale_Mode);
        SupriseDeriction.Set(id, model->Sale_Deriction);
        break;
      case 22:
        if (model->Sale_Deriction == "1")
          LadderGIftDeriction1.Set(id, model->Discount_rate);
        else if (model->Sale_Deriction == "2")
          LadderGIftDeriction2.Set(id, model->Discount_rate);
        break;
      default:
        break;
    }
    dict.Add(id, model);
    if (model->Page_type == 0) dict1.Add(id, model->Isdiscount);
    if (model->Page_type == 1) dict2.Add(id, model->Isdiscount);
  });
}

void csvShopModel::Reset() {
  dict.Clear();
  for (TextDict* d : {&dict1, &dict2, &LuckyMode, &dayMode, &MonthMode, &SupriseMode, &LuckyDeriction, &dayDeriction,
                      &MonthDeriction, &SupriseDeriction, &LadderGIftDeriction1, &LadderGIftDeriction2})
    d->Clear();
}

}  // namespace bingo
