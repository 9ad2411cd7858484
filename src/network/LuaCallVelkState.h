// The script API's queries and helpers on the player state, the root object's statics and the tables
// below them: the current game, items, hall entries, the free-bonus time, time spans, the hall's
// two-digit numbers, the item ids and the resource versions. Compiled code calls them by these names.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bingo::LuaCallVelk {

int32_t GetGameId();
// Lowers the local count of itemId by one when it is at least 1 (true); otherwise false and nothing
// changes. Nothing is sent.
bool UseOneItem(int32_t itemId);
bool IsHallEntryArrContainItem(int32_t num);
// Player::TargetAwardTime = now + daily_award_time seconds.
void AddSecond(int32_t daily_award_time);
// The free bonus is due: the hours, minutes and seconds parts of the time left until
// Player::TargetAwardTime are all 0 or less (whole days are not looked at).
bool IsShowDailybonus();
// value minus now; negative when value has passed.
std::chrono::system_clock::duration GetTimeSpanFromNowWithTime(std::chrono::system_clock::time_point value);
// num with at least two digits ("{0:D2}").
std::string GetHallLeftTimeStr(int32_t num);
// A new list of the item table's ids, in the table's order.
std::vector<int32_t> GetAllItemsID();
// The resource list's version of FileName; "0.0.0" when the list has no such row.
std::string GetAllVersionPrefabVersion(const std::string& FileName);

// The free-bonus test on a time left: the hall's count-down and IsShowDailybonus read the same one.
bool IsFreeBonusDue(std::chrono::system_clock::duration left);

}  // namespace bingo::LuaCallVelk
