/*
 * Groups table rows by Type, wrapping each row in its own one-entry map so that repeated ids sit
 * side by side until GetItemData searches them.
 */
#include "config/csvUserBehaviorModel.h"

namespace bingo {

void csvUserBehaviorModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<UserBehaviorModel>();
    model->Id = row.Int("Id");
    model->Type = row.Int("Type");
    model->Value = row.Float("Value");
    auto entry = std::make_shared<Entry>();
    entry->Set(model->Id, model);
    if (auto* list = dict.Find(model->Type))
      list->push_back(entry);
    else
      dict.Set(model->Type, {entry});
  });
}

std::shared_ptr<UserBehaviorModel> csvUserBehaviorModel::GetItemData(std::int32_t type, std::int32_t id) {
  const auto* list = dict.Find(type);
  if (!list) return nullptr;
  std::shared_ptr<UserBehaviorModel> found;
  // The scan does not stop at the first hit: with two rows of id 5, the second replaces the first.
  for (const auto& entry : *list)
    if (auto model = entry->Get(id)) found = model;
  return found;
}

}  // namespace bingo
