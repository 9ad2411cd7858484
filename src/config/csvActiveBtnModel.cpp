#include "config/csvActiveBtnModel.h"

namespace bingo {

void csvActiveBtnModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<ActiveBtnModel>();
    model->Id = row.Int("Id");
    model->ModelPrefabName = row.Text("ModelPrefabName");
    model->ActiveName = row.Text("ActiveName");
    model->ShowPrefab = row.Text("ShowPrefab");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
