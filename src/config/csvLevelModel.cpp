#include "config/csvLevelModel.h"

#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"

namespace bingo {

void csvLevelModel::HandleAwards(LevelModel& model) {
  if (model.Awards.empty()) return;
  for (auto part : engine::SplitKeepEmpty(model.Awards, '|')) {
    auto pieces = engine::SplitKeepEmpty(part, '#');
    if (pieces.size() != 3) continue;
    auto key = engine::ParseInt32(pieces[1]);
    auto amount = engine::ParseInt32(pieces[2]);
    if (!key || !amount)
      throw TableError("Awards piece \"" + std::string(part) + "\" is not type#key#amount of integers");
    model.AwardsArr.push_back({{*key, *amount}});
  }
}

void csvLevelModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<LevelModel>();
    model->Level = row.Int("Level");
    model->Upgrade_exp = row.Int("Upgrade_exp");
    model->Awards = row.Text("Awards");
    model->Ticket_Awards = row.Int("Ticket_Awards");
    auto challenge = engine::SplitKeepEmpty(row.Cell("Challenge_Awards"), '#');
    if (challenge.size() < 3) row.Fail("Challenge_Awards", "needs three parts a#b#vip");
    model->Challenge_Awards1 = row.IntOf("Challenge_Awards", challenge[0]);
    model->Challenge_Awards2 = row.IntOf("Challenge_Awards", challenge[1]);
    model->Challenge_AwardsVIP = row.IntOf("Challenge_Awards", challenge[2]);
    model->Festival_cost = row.Int("Festival_cost");
    model->Card_num = row.Int("Card_num");
    model->Mark_exp = row.IntList("Mark_exp", '#');
    try {
      HandleAwards(*model);
    } catch (const TableError& e) {
      row.Fail("Awards", e.reason());
    }
    if (dict.Contains(model->Level)) row.Fail("Level", "the level is already in the table");
    dict.Add(model->Level, model);
  });
}

std::shared_ptr<LevelModel> csvLevelModel::GetLevelDataMax(std::int32_t level) {
  if (auto model = dict.Get(level)) return model;
  if (dict.Empty()) return nullptr;
  return dict.EntryAt(dict.Size() - 1).second;
}

std::shared_ptr<LevelModel> csvLevelModel::GetLevelData(std::int32_t level) {
  engine::Log::Info("GetLevelData :" + std::to_string(level));
  return GetLevelDataMax(level);
}

std::optional<std::vector<std::int32_t>> csvLevelModel::GetMark_exp(std::int32_t level) {
  auto model = GetLevelDataMax(level);
  if (!model) return std::nullopt;
  return model->Mark_exp;
}

}  // namespace bingo
