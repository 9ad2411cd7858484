// The bet table for scripts: rows shared with the table, the ordered map by id and the lookup.
#include "config/csvBetChangeModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvBetChangeModel(Bindings& b) {
  using M = BetChangeModel;
  b.Class<M>("BetChangeModel")
      .Property("Id", &M::Id)
      .Property("Name", &M::Name)
      .Property("Unlock_level", &M::Unlock_level)
      .Property("Bet_num", &M::Bet_num);

  using T = csvBetChangeModel;
  b.Table("csvBetChangeModel")
      .ReadOnlyField("dict", &T::dict)
      .Function("GetBetChangeData", &T::GetBetChangeData);
}

}  // namespace bingo::bind
