/*
 * Keys each row by Id; since nothing is cleared first, loading the same table twice without Reset
 * also ends in row.Fail.
 */
#include "config/csvVipModel.h"

namespace bingo {

void csvVipModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<VipModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->Upgrade_point = row.Int("Upgrade_point");
    model->Benefits = row.Text("Benefits");
    if (!dict.Add(model->Id, model)) row.Fail("Id", "the id is already in the table");
  });
}

}  // namespace bingo
