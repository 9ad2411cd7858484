// The level table for scripts: rows shared with the table, the ordered map by level and the lookups.
#include "config/csvLevelModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Exposes the level rows together with the table's lookups. A script gets a row from the map or a
// lookup and works on its fields directly, without conversion on the way.
void BindCsvLevelModel(Bindings& b) {
  using M = LevelModel;
  // AwardsArr and Challenge_AwardsArr are bound as ordinary writable members, next to the Awards
  // fields; assigning one of them here updates no other field.
  b.Class<M>("LevelModel")
      .Property("Level", &M::Level)
      .Property("Upgrade_exp", &M::Upgrade_exp)
      .Property("Awards", &M::Awards)
      .Property("Ticket_Awards", &M::Ticket_Awards)
      .Property("Card_num", &M::Card_num)
      .Property("Challenge_Awards1", &M::Challenge_Awards1)
      .Property("Challenge_Awards2", &M::Challenge_Awards2)
      .Property("Challenge_AwardsVIP", &M::Challenge_AwardsVIP)
      .Property("Festival_cost", &M::Festival_cost)
      .Property("Mark_exp", &M::Mark_exp)
      .Property("AwardsArr", &M::AwardsArr)
      .Property("Challenge_AwardsArr", &M::Challenge_AwardsArr);

  using T = csvLevelModel;
  // Only the map is exposed as data; the rest are functions.
  b.Table("csvLevelModel")
      .ReadOnlyField("dict", &T::dict)
      .Function("GetLevelData", &T::GetLevelData)
      .Function("GetLevelDataMax", &T::GetLevelDataMax)
      .Function("GetMark_exp", &T::GetMark_exp);
}

}  // namespace bingo::bind
