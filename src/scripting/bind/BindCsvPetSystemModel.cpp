// csvPetSystemModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvPetSystemModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvPetSystemModel(Bindings& b) {
  b.Class<PetSystemModel>("PetSystemModel")
      .Property("Id", &PetSystemModel::Id)
      .Property("Name", &PetSystemModel::Name)
      .Property("Complete_awards", &PetSystemModel::Complete_awards)
      .Property("Card_num", &PetSystemModel::Card_num);
  b.Table("csvPetSystemModel")
      .ReadOnlyField("dict", &csvPetSystemModel::dict)
      .Function("GetPetSystemModel", &csvPetSystemModel::GetPetSystemModel);
}

}  // namespace bingo::bind
