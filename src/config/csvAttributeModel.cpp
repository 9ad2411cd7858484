/*
 * Loads the attribute table into dict by Id; a repeated Id fails the row instead of replacing the
 * earlier record.
 */
#include "config/csvAttributeModel.h"

namespace bingo {

void csvAttributeModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<AttributeModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    if (!dict.Add(model->Id, model)) row.Fail("Id", "the id is already in the table");
  });
}

}  // namespace bingo
