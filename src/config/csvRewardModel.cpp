#include "config/csvRewardModel.h"

namespace bingo {

void csvRewardModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<RewardModel>();
    model->Id = row.Int("Id");
    model->Content = row.Text("Content");
    model->RewardList = row.Text("RewardList");
    model->RandomRange = row.Text("RandomRange");
    if (!dict.Add(model->Id, model)) row.Fail("Id", "the id is already in the table");
  });
}

}  // namespace bingo
