// One-number click records for the hall server's statistics (command 182, no reply).
#pragma once

#include <cstdint>

namespace bingo {

enum class BIClick : int32_t {
  Game_Begin = 0,
  TimeLimit_Activity = 1,
  Gift = 2,
  Shop = 3,
  WeekMonthCard = 4,
  ItemShop = 5,
  Exted1 = 6,
  Exted2 = 7,
  Exted3 = 8,
  Exted4 = 9,
  Exted5 = 10,
  Exted6 = 11,
  Exted7 = 12,
  Exted8 = 13,
};

struct BIRecord {
  static constexpr int32_t kCommand = 182;
  // Sent on NetLobby::Instance; lost when there is none or the link is down.
  static void Log(BIClick type);
};

}  // namespace bingo
