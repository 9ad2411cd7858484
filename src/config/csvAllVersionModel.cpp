/*
 * Builds one record per row and stores it under its exact FileName text. GetItemData reads the
 * same static dict, so it finds nothing until ReadFromCSV has run.
 */
#include "config/csvAllVersionModel.h"

namespace bingo {

void csvAllVersionModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<AllVersionModel>();
    model->FileName = row.Text("FileName");
    model->ABManifestName = row.Text("ABManifestName");
    model->Version = row.Text("Version");
    dict.Set(model->FileName, model);
  });
}

std::shared_ptr<AllVersionModel> csvAllVersionModel::GetItemData(const std::string& FileName) {
  return dict.Get(FileName);
}

}  // namespace bingo
