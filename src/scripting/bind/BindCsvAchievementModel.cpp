// csvAchievementModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvAchievementModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Publishes the achievement rows and the table that holds them. Scripts fetch a row through one of
// two maps or its matching lookup, then read or assign its fields by name.
void BindCsvAchievementModel(Bindings& b) {
  // Rows are shared, so a value assigned here is what later readers of that row get.
  b.Class<AchievementModel>("AchievementModel")
      .Property("Id", &AchievementModel::Id)
      .Property("Name", &AchievementModel::Name)
      .Property("Mainline", &AchievementModel::Mainline)
      .Property("Unlock_level", &AchievementModel::Unlock_level)
      .Property("Rank_num", &AchievementModel::Rank_num)
      .Property("Achievement_type", &AchievementModel::Achievement_type)
      .Property("Complete_awards", &AchievementModel::Complete_awards);
  // ReadOnlyField guards the maps themselves, not the fields of the rows reached through them.
  b.Table("csvAchievementModel")
      .ReadOnlyField("dict", &csvAchievementModel::dict)
      .ReadOnlyField("dictWithId", &csvAchievementModel::dictWithId)
      .Function("GetAchievementData", &csvAchievementModel::GetAchievementData)
      .Function("GetAchievementDataWithId", &csvAchievementModel::GetAchievementDataWithId);
}

}  // namespace bingo::bind
