/*
 * Loads one chance record per row, keyed by Id; the result of Add is ignored, so a repeated Id
 * passes without an error.
 */
#include "config/csvBingoRateModel.h"

namespace bingo {

void csvBingoRateModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<BingoRateModel>();
    model->Id = row.Int("Id");
    model->Normal_chance = row.Int("Normal_chance");
    model->PuzzleCard_chance = row.Int("PuzzleCard_chance");
    dict.Add(model->Id, model);
  });
}

}  // namespace bingo
