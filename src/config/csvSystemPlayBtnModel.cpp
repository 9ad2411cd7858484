#include "config/csvSystemPlayBtnModel.h"

namespace bingo {

void csvSystemPlayBtnModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<SystemPlayBtnModel>();
    model->Id = row.Int("Id");
    model->BtnImageName = row.Text("BtnImageName");
    model->SystemPlayName = row.Text("SystemPlayName");
    model->ShowPrefab = row.Text("ShowPrefab");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
