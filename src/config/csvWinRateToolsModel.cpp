/*
 * Turns each row into a shared record under its Id, with all columns read as integers.
 */
#include "config/csvWinRateToolsModel.h"

namespace bingo {

void csvWinRateToolsModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<WinRateToolsModel>();
    model->Id = row.Int("Id");
    model->NarrowWin_chance = row.Int("NarrowWin_chance");
    model->ApproachWin_chance = row.Int("ApproachWin_chance");
    model->Top3_chance = row.Int("Top3_chance");
    model->Top10_chance = row.Int("Top10_chance");
    model->After10_chance = row.Int("After10_chance");
    // The result of Add is ignored, so a later row with a known id is dropped without a message.
    dict.Add(model->Id, model);
  });
}

}  // namespace bingo
