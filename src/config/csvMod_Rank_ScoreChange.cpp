#include "config/csvMod_Rank_ScoreChange.h"

namespace bingo {

void csvMod_Rank_ScoreChange::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    Mod_Rank_ScoreChange model;
    model.Rate = row.Int("Rate");
    model.Score_change = row.IntList("Score_change", '#');
    dict.Set(model.Rate, std::move(model.Score_change));
  });
}

std::optional<std::vector<std::int32_t>> csvMod_Rank_ScoreChange::GetScore_change(std::int32_t Rate) {
  const auto* changes = dict.Find(Rate);
  if (!changes) return std::nullopt;
  return *changes;
}

}  // namespace bingo
