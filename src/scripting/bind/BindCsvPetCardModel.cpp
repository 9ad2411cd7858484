// csvPetCardModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvPetCardModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvPetCardModel(Bindings& b) {
  b.Class<PetCardModel>("PetCardModel")
      .Property("Id", &PetCardModel::Id)
      .Property("Character", &PetCardModel::Character)
      .Property("Name", &PetCardModel::Name)
      .Property("Star_rate", &PetCardModel::Star_rate)
      .Property("Is_legendary", &PetCardModel::Is_legendary);
  b.Table("csvPetCardModel")
      .ReadOnlyField("dict", &csvPetCardModel::dict)
      .ReadOnlyField("character", &csvPetCardModel::character)
      .Function("GetPetCardModel", &csvPetCardModel::GetPetCardModel)
      .Function("GetPetCardCharacterNumberWithId", &csvPetCardModel::GetPetCardCharacterNumberWithId)
      .Function("GetPetCardNameWithId", &csvPetCardModel::GetPetCardNameWithId);
}

}  // namespace bingo::bind
