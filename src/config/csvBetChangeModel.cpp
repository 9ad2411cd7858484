/*
 * Loads one bet multiple per row into dict, keyed by Id; no check here refuses a repeated Id.
 */
#include "config/csvBetChangeModel.h"

namespace bingo {

void csvBetChangeModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<BetChangeModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->Unlock_level = row.Int("Unlock_level");
    model->Bet_num = row.Int("Bet_num");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
