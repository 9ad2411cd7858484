// LuaCallVelk's queries and helpers on the player state and the tables, and the time span they hand
// out.
#include "network/LuaCallVelkState.h"

#include "scripting/TimeSpan.h"
#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {

// Gives scripts a time span held as ticks, and the state helpers that include one returning such a
// span. A span's parts are computed from the tick count on each read, so nothing has to be kept in
// step. The two constants fix the scale for building and splitting spans: 10,000 ticks per
// millisecond, 10,000,000 per second.
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;

// The parts truncate toward zero, so a negative span has negative parts.
int32_t Part(const TimeSpan& t, int64_t unit, int64_t modulo) {
  // A modulo of 0 means the count is not wrapped, as Days needs. For 90,061 seconds, Days is 1 and
  // Hours is 25 % 24 = 1. For -90 seconds, Minutes is -1 and Seconds is -30.
  const int64_t whole = t.Ticks / unit;
  return static_cast<int32_t>(modulo > 0 ? whole % modulo : whole);
}

}  // namespace

void BindLuaCallVelkState(Bindings& b) {
  // TotalSeconds covers the whole span with its fraction, while Seconds is only the part within
  // the minute: 90.5 seconds reads as 90.5 and 30.
  b.Class<TimeSpan>("TimeSpan")
      .Constructor([](int32_t h, int32_t m, int32_t s) {
        // Widening the hours first makes the whole calculation 64-bit, since 600,000 hours already
        // exceed 32 bits when counted in seconds. Arguments need not be in clock range: (0, 90, 0)
        // reads back as 1 hour and 30 minutes.
        return TimeSpan{((int64_t{h} * 60 + m) * 60 + s) * kTicksPerSecond};
      })
      .ReadOnly("Ticks", [](const TimeSpan& t) { return t.Ticks; })
      .ReadOnly("Days", [](const TimeSpan& t) { return Part(t, 24 * 3600 * kTicksPerSecond, 0); })
      .ReadOnly("Hours", [](const TimeSpan& t) { return Part(t, 3600 * kTicksPerSecond, 24); })
      .ReadOnly("Minutes", [](const TimeSpan& t) { return Part(t, 60 * kTicksPerSecond, 60); })
      .ReadOnly("Seconds", [](const TimeSpan& t) { return Part(t, kTicksPerSecond, 60); })
      .ReadOnly("Milliseconds", [](const TimeSpan& t) { return Part(t, kTicksPerMillisecond, 1000); })
      .ReadOnly("TotalSeconds", [](const TimeSpan& t) { return static_cast<double>(t.Ticks) / kTicksPerSecond; })
      .Meta("__eq", [](const TimeSpan& a, const TimeSpan& c) { return a.Ticks == c.Ticks; })
      .Meta("__lt", [](const TimeSpan& a, const TimeSpan& c) { return a.Ticks < c.Ticks; })
      .Meta("__le", [](const TimeSpan& a, const TimeSpan& c) { return a.Ticks <= c.Ticks; });
  b.Table("LuaCallVelk")
      .Function("GetGameId", [] { return LuaCallVelk::GetGameId(); })
      .Function("UseOneItem", [](int32_t itemId) { return LuaCallVelk::UseOneItem(itemId); })
      .Function("IsHallEntryArrContainItem", [](int32_t num) { return LuaCallVelk::IsHallEntryArrContainItem(num); })
      .Function("AddSecond", [](int32_t seconds) { LuaCallVelk::AddSecond(seconds); })
      .Function("IsShowDailybonus", [] { return LuaCallVelk::IsShowDailybonus(); })
      .Function("GetTimeSpanFromNowWithTime",
                [](std::chrono::system_clock::time_point value) {
                  // Converts the result to the TimeSpan class bound above, so scripts can read its
                  // parts and compare it.
                  return TimeSpan::From(LuaCallVelk::GetTimeSpanFromNowWithTime(value));
                })
      .Function("GetHallLeftTimeStr", [](int32_t num) { return LuaCallVelk::GetHallLeftTimeStr(num); })
      // A list of its own each call: the table's ids are no state a script may change.
      .Function("GetAllItemsID", [] { return LuaCallVelk::GetAllItemsID(); })
      .Function("GetAllVersionPrefabVersion",
                [](std::string fileName) { return LuaCallVelk::GetAllVersionPrefabVersion(fileName); });
}

}  // namespace bingo::bind
