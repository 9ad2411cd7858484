/*
 * Fills the static dict with one shared BGModel per row of the fixed background table, keyed by
 * Id; four columns have hyphenated names that differ from their fields.
 */
#include "config/CsvMod_BGModel.h"

#include "config/csvModel.h"

namespace bingo {

void CsvMod_BGModel::ReadFromCSV() {
  ForEachTableRow("/config/Mod_BG.csv", [](const TableRow& row) {
    auto model = std::make_shared<BGModel>();
    model->Id = row.Int("Id");
    model->Date = row.Text("Date");
    model->BGname = row.Text("BGname");
    model->Level = row.Text("Level-BGname");
    model->PackIcon = row.Text("PackIcon-Name");
    model->PackInterface = row.Text("PackInterface-Name");
    model->StoreInterface = row.Text("StoreInterface-Name");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
