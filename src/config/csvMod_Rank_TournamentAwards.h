// Tournament awards with the rate each needs. A repeated award id is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct Mod_Rank_TournamentAwards {
  std::int32_t Id = 0;
  std::string Name;
  std::int32_t Rate_need = 0;
  std::vector<std::string> Item_Awards;
  std::vector<std::string> Coin_Awards;
};

class csvMod_Rank_TournamentAwards : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<Mod_Rank_TournamentAwards>> dict;
  static inline std::vector<std::int32_t> list_need;

  static void ReadFromCSV(const std::string& path);
  static std::shared_ptr<Mod_Rank_TournamentAwards> GetTournamentAwards(std::int32_t id) { return dict.Get(id); }
  // The first award in table order that needs this rate.
  static std::shared_ptr<Mod_Rank_TournamentAwards> GetRank_Tour(std::int32_t rate_need_new);
  static void Reset() {
    dict.Clear();
    list_need.clear();
  }
};

}  // namespace bingo
