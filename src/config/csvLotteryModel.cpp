#include "config/csvLotteryModel.h"

namespace bingo {

void csvLotteryModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<LotteryModel>();
    model->Id = row.Int("Id");
    model->Default_cost = row.Int("Default_cost");
    model->Rewardlist = row.Text("Rewardlist");
    model->Reward_bonus = row.Text("Reward_bonus");
    if (!dict.Add(model->Id, model)) row.Fail("Id", "the id is already in the table");
  });
}

}  // namespace bingo
