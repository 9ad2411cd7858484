// csvMod_Rank_ScoreChange for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvMod_Rank_ScoreChange.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvMod_Rank_ScoreChange(Bindings& b) {
  b.Class<Mod_Rank_ScoreChange>("Mod_Rank_ScoreChange")
      .Property("Rate", &Mod_Rank_ScoreChange::Rate)
      .Property("Score_change", &Mod_Rank_ScoreChange::Score_change);
  b.Table("csvMod_Rank_ScoreChange")
      .ReadOnlyField("dict", &csvMod_Rank_ScoreChange::dict)
      .Function("GetScore_change", &csvMod_Rank_ScoreChange::GetScore_change)
      .Function("GetKeys", &csvMod_Rank_ScoreChange::GetKeys);
}

}  // namespace bingo::bind
