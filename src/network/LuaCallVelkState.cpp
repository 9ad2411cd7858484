/*
 * Small script-facing lookups on Player, the shared statics and two config tables. The free-bonus
 * timer runs through three of the functions: AddSecond stores an absolute target time,
 * IsShowDailybonus takes the remaining span from the clock, and IsFreeBonusDue judges that span.
 */
#include "network/LuaCallVelkState.h"

#include <algorithm>

#include "config/csvAllVersionModel.h"
#include "config/csvItemModel.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"

namespace bingo::LuaCallVelk {

int32_t GetGameId() { return Player::gameId; }

bool UseOneItem(int32_t itemId) {
  auto found = Player::itemDict.find(itemId);
  if (found == Player::itemDict.end() || found->second < 1) return false;
  // The entry stays in itemDict when it reaches 0, and the test above then refuses it.
  --found->second;
  return true;
}

bool IsHallEntryArrContainItem(int32_t num) {
  const auto& arr = GameManagerStatics::hallEntryIdArr;
  return std::find(arr.begin(), arr.end(), num) != arr.end();
}

void AddSecond(int32_t daily_award_time) {
  Player::TargetAwardTime = engine::Clock::Now() + std::chrono::seconds(daily_award_time);
}

bool IsFreeBonusDue(std::chrono::system_clock::duration left) {
  // The parts of a span carry its sign; the days part is left out on purpose.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  // 90061 seconds left leave 3661, that is 1 h 1 min 1 s, so the answer is false. -5 stays -5,
  // giving 0 h 0 min -5 s and true, because the C++ remainder keeps the dividend's sign.
  const int64_t belowADay = seconds % 86400;
  return belowADay / 3600 <= 0 && belowADay / 60 % 60 <= 0 && belowADay % 60 <= 0;
}

bool IsShowDailybonus() { return IsFreeBonusDue(Player::TargetAwardTime - engine::Clock::Now()); }

std::chrono::system_clock::duration GetTimeSpanFromNowWithTime(std::chrono::system_clock::time_point value) {
  return value - engine::Clock::Now();
}

std::string GetHallLeftTimeStr(int32_t num) { return engine::Format("{0:D2}", num); }

std::vector<int32_t> GetAllItemsID() { return csvItemModel::dict.Keys(); }

std::string GetAllVersionPrefabVersion(const std::string& FileName) {
  auto row = csvAllVersionModel::GetItemData(FileName);
  return row ? row->Version : "0.0.0";
}

}  // namespace bingo::LuaCallVelk
