/*
 * Copies each row of server addresses and ports into a record stored by Id. The Id matters more
 * than the row order, because GetFirstModel asks for 1.
 */
#include "config/csvIpModel.h"

namespace bingo {

void csvIpModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<IpModel>();
    model->Id = row.Int("Id");
    model->GameManagerHostUrl = row.Text("GameManagerHostUrl");
    model->HallIp = row.Text("HallIp");
    model->HallPort = row.Int("HallPort");
    model->GameIp = row.Text("GameIp");
    model->GamePort = row.Int("GamePort");
    model->GameSlowIp = row.Text("GameSlowIp");
    model->GameSlowPort = row.Int("GameSlowPort");
    // The column name starts with a capital, unlike the field.
    model->iconUrl = row.Text("IconUrl");
    dict.Set(model->Id, model);
  });
}

std::shared_ptr<IpModel> csvIpModel::GetIpModelData(std::int32_t id) { return dict.Get(id); }

}  // namespace bingo
