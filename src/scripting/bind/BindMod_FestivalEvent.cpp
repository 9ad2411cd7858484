// Mod_FestivalEvent for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/Mod_FestivalEvent.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindMod_FestivalEvent(Bindings& b) {
  b.Class<FestivalEventModel>("FestivalEventModel")
      .Property("Id", &FestivalEventModel::Id)
      .Property("Name", &FestivalEventModel::Name)
      .Property("Task_type", &FestivalEventModel::Task_type)
      .Property("Exchange_need", &FestivalEventModel::Exchange_need)
      .Property("Exchange_needNew", &FestivalEventModel::Exchange_needNew)
      .Property("Complete_awards", &FestivalEventModel::Complete_awards)
      .Property("Sale_id", &FestivalEventModel::Sale_id);
  b.Table("Mod_FestivalEvent")
      .ReadOnlyField("dict", &Mod_FestivalEvent::dict)
      .Function("GetFestivalEventModell", &Mod_FestivalEvent::GetFestivalEventModell)
      .Function("GetMod_OpeningItems", &Mod_FestivalEvent::GetMod_OpeningItems);
}

}  // namespace bingo::bind
