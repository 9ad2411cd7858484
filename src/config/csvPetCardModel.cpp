#include "config/csvPetCardModel.h"

namespace bingo {

void csvPetCardModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<PetCardModel>();
    model->Id = row.Int("Id");
    model->Character = row.Int("Character");
    model->Name = row.Text("Name");
    model->Star_rate = row.Int("Star_rate");
    model->Is_legendary = row.Int("Is_legendary");
    character.Set(model->Id, model->Character);
    dict.Set(model->Id, model);
  });
}

std::int32_t csvPetCardModel::GetPetCardCharacterNumberWithId(std::int32_t id) {
  auto model = dict.Get(id);
  return model ? model->Character : 0;
}

std::optional<std::string> csvPetCardModel::GetPetCardNameWithId(std::int32_t id) {
  auto model = dict.Get(id);
  if (!model) return std::nullopt;
  return model->Name;
}

}  // namespace bingo
