#include "config/csvMod_Activity.h"

namespace bingo {

void csvMod_Activity::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<ActivityModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->sysId = row.Int("SysId");
    model->Multiple = row.Int("Multiple");
    model->Condition = row.Int("Condition");
    model->ItemId = row.TextList("ItemId", '#');
    model->Time = row.Int("Time");
    dict.Set(model->Id, model);
  });
}

std::shared_ptr<ActivityModel> csvMod_Activity::GetModelWithSystemUIId(std::int32_t systemUIId) {
  for (const auto& [id, model] : dict)
    if (model->sysId == systemUIId) return model;
  return nullptr;
}

std::optional<std::vector<std::string>> csvMod_Activity::GetItemid_arr(std::int32_t id) {
  auto model = dict.Get(id);
  if (!model || model->Condition != 1) return std::nullopt;
  return model->ItemId;
}

}  // namespace bingo
