#include "config/csOpeningItemsModel.h"

namespace bingo {

void csOpeningItemsModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<OpeningItems>();
    model->Id = row.Int("CardNumber");
    model->Base_DropRate = row.TextList("Base_DropRate", '|');
    model->Activity_DropRate = row.TextList("Activity_DropRate", '|');
    model->Chest_Rate = row.Int("Chest_Rate");
    dict.Add(model->Id, model);
  });
}

}  // namespace bingo
