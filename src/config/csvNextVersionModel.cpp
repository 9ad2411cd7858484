#include "config/csvNextVersionModel.h"

namespace bingo {

void csvNextVersionModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<NextVersionModel>();
    model->Id = row.Int("Id");
    model->PicName = row.Text("PicName");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
