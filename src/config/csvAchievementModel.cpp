#include "config/csvAchievementModel.h"

#include "engine/base/ValueRules.h"

namespace bingo {

std::int32_t csvAchievementModel::Key(std::int32_t mainid, std::int32_t index) {
  return engine::WrapAdd(engine::WrapMul(mainid, 1000), index);
}

void csvAchievementModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<AchievementModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->Mainline = row.Int("Mainline");
    model->Unlock_level = row.Int("Unlock_level");
    model->Rank_num = row.Int("Rank_num");
    model->Achievement_type = row.Text("Achievement_type");
    model->Complete_awards = row.Text("Complete_awards");
    const std::int32_t key = Key(model->Mainline, model->Rank_num);
    if (dict.Contains(key)) row.Fail("Rank_num", "the key Mainline x 1000 + Rank_num is already in the table");
    if (dictWithId.Contains(model->Id)) row.Fail("Id", "the achievement id is already in the table");
    dict.Add(key, model);
    dictWithId.Add(model->Id, model);
  });
}

}  // namespace bingo
