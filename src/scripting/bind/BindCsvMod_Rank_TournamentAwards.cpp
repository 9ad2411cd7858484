// csvMod_Rank_TournamentAwards for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvMod_Rank_TournamentAwards.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvMod_Rank_TournamentAwards(Bindings& b) {
  b.Class<Mod_Rank_TournamentAwards>("Mod_Rank_TournamentAwards")
      .Property("Id", &Mod_Rank_TournamentAwards::Id)
      .Property("Name", &Mod_Rank_TournamentAwards::Name)
      .Property("Rate_need", &Mod_Rank_TournamentAwards::Rate_need)
      .Property("Item_Awards", &Mod_Rank_TournamentAwards::Item_Awards)
      .Property("Coin_Awards", &Mod_Rank_TournamentAwards::Coin_Awards);
  b.Table("csvMod_Rank_TournamentAwards")
      .ReadOnlyField("dict", &csvMod_Rank_TournamentAwards::dict)
      .ReadOnlyField("list_need", &csvMod_Rank_TournamentAwards::list_need)
      .Function("GetTournamentAwards", &csvMod_Rank_TournamentAwards::GetTournamentAwards)
      .Function("GetRank_Tour", &csvMod_Rank_TournamentAwards::GetRank_Tour);
}

}  // namespace bingo::bind
