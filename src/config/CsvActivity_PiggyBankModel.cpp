/*
 * Loads the piggy-bank activity table into the static dict, one shared model per row keyed by
 * Phase, with the reward, goods, price and rate columns kept as text.
 */
#include "config/CsvActivity_PiggyBankModel.h"

namespace bingo {

void CsvActivity_PiggyBankModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<Activity_PiggyBankModel>();
    model->Phase = row.Int("Phase");
    model->Coin = row.Int("Coin");
    model->Reward = row.Text("Reward");
    model->Goods = row.Text("Goods");
    model->Price = row.Text("Price");
    model->Rate = row.Text("Rate");
    dict.Set(model->Phase, model);
  });
}

}  // namespace bingo
