#include "config/csvPetSystemModel.h"

namespace bingo {

void csvPetSystemModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<PetSystemModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->Complete_awards = row.Text("Complete_awards");
    model->Card_num = row.Int("Card_num");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
