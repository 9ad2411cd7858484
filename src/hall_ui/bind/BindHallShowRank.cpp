// HallShowRank: the rank-list button.
#include "hall_ui/HallShowRank.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindHallShowRank(Bindings& b) {
  b.Class<HallShowRank, engine::Behaviour>("HallShowRank").Method("ShowRankList", &HallShowRank::ShowRankList);
}

}  // namespace bingo::bind
