/*
 * Copies each row's image, asset and scene names into a button record and stores it by Id; the
 * names are kept as plain text and nothing is loaded here.
 */
#include "config/csvBottomGameBtnModel.h"

namespace bingo {

void csvBottomGameBtnModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<BottomGameBtnModel>();
    model->Id = row.Int("Id");
    model->BtnImageName = row.Text("BtnImageName");
    model->RootAssetName = row.Text("RootAssetName");
    model->SceneAssetName = row.Text("SceneAssetName");
    model->SceneName = row.Text("SceneName");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
