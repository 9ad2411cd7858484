#include "config/csvMod_Rank_TournamentAwards.h"

namespace bingo {

void csvMod_Rank_TournamentAwards::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<Mod_Rank_TournamentAwards>();
    model->Id = row.Int("Id");
    model->Rate_need = row.Int("Rate_need");
    model->Name = row.Text("Name");
    model->Item_Awards = row.TextList("Item_Awards", '#');
    model->Coin_Awards = row.TextList("Coin_Awards", '#');
    if (!dict.Add(model->Id, model)) row.Fail("Id", "the award id is already in the table");
    list_need.push_back(model->Rate_need);
  });
}

std::shared_ptr<Mod_Rank_TournamentAwards> csvMod_Rank_TournamentAwards::GetRank_Tour(std::int32_t rate_need_new) {
  for (const auto& [id, model] : dict)
    if (model->Rate_need == rate_need_new) return model;
  return nullptr;
}

}  // namespace bingo
