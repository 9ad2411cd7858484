// csvScratchTicketModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvScratchTicketModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvScratchTicketModel(Bindings& b) {
  b.Class<ScratchTicketModel>("ScratchTicketModel")
      .Property("Id", &ScratchTicketModel::Id)
      .Property("Scratch_awards", &ScratchTicketModel::Scratch_awards);
  b.Table("csvScratchTicketModel")
      .ReadOnlyField("dict", &csvScratchTicketModel::dict)
      .Function("GetPetSystemModel", &csvScratchTicketModel::GetPetSystemModel);
}

}  // namespace bingo::bind
