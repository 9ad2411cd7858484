/*
 * Supplies wall time and the seconds since start, either of which can be frozen at a chosen value,
 * and turns wall time into local calendar fields, text and 100-ns ticks. Both readings go through
 * one state guarded by a mutex. Local values pass from Now through ToLocal, which splits off whole
 * seconds for localtime_r; ticks are then rebuilt from those local fields, so they count local
 * time, not UTC.
 */
#include "engine/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
  std::mutex mutex;
  std::optional<Clock::WallTime> frozenNow;
  std::optional<double> frozenRealtime;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Builds the state while the program's statics are initialised. Without it, start would be taken
// at the first use of the clock, and the realtime count would begin late.
[[maybe_unused]] const bool kStartRecorded = (State(), true);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969,
  // era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Splits a wall time into whole seconds (floored) and the 100-ns rest, so times before 1970 work too.
void Split(Clock::WallTime time, std::time_t& seconds, int64_t& subTicks) {
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                   time.time_since_epoch())
                   .count();
  int64_t whole = ticks / Clock::kTicksPerSecond;
  int64_t rest = ticks % Clock::kTicksPerSecond;
  // Integer division rounds toward zero. One tick before 1970 gives whole 0 and rest -1, corrected
  // here to second -1 and rest 9999999.
  if (rest < 0) {
    rest += Clock::kTicksPerSecond;
    --whole;
  }
  seconds = static_cast<std::time_t>(whole);
  subTicks = rest;
}

}  // namespace

std::string LocalTime::DateText() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

std::string LocalTime::DateTimeText() const {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

Clock::WallTime Clock::Now() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.frozenNow ? *s.frozenNow : std::chrono::system_clock::now();
}

LocalTime Clock::LocalNow() { return ToLocal(Now()); }

LocalTime Clock::ToLocal(WallTime time) {
  std::time_t seconds = 0;
  int64_t subTicks = 0;
  Split(time, seconds, subTicks);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  LocalTime local;
  local.year = tm.tm_year + 1900;
  local.month = tm.tm_mon + 1;
  local.day = tm.tm_mday;
  local.hour = tm.tm_hour;
  local.minute = tm.tm_min;
  local.second = tm.tm_sec;
  local.dayOfWeek = tm.tm_wday;
  local.subTicks = subTicks;
  // One millisecond is 10000 ticks of 100 ns, so 1234567 gives 123.
  local.millisecond = static_cast<int>(subTicks / 10000);
  return local;
}

int64_t Clock::Ticks() { return ToLocalTicks(Now()); }

// Being local, these ticks jump when the UTC offset changes, as with daylight saving; measure
// durations with RealtimeSinceStartup.
int64_t Clock::ToLocalTicks(WallTime time) {
  LocalTime local = ToLocal(time);
  return TicksOf(local.year, local.month, local.day, local.hour, local.minute, local.second, local.subTicks);
}

int64_t Clock::TicksOf(int year, int month, int day, int hour, int minute, int second, int64_t subTicks) {
  int64_t days = DaysFromCivil(year, month, day);
  int64_t seconds = days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
  return kUnixEpochTicks + seconds * kTicksPerSecond + subTicks;
}

double Clock::RealtimeSinceStartup() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.frozenRealtime) return *s.frozenRealtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

void Clock::FreezeNow(WallTime time) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenNow = time;
}

void Clock::UnfreezeNow() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenNow.reset();
}

void Clock::FreezeRealtime(double seconds) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenRealtime = seconds;
}

void Clock::UnfreezeRealtime() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenRealtime.reset();
}

// Leaves start alone, so realtime resumes from the original start.
void Clock::ResetForTests() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenNow.reset();
  s.frozenRealtime.reset();
}

}  // namespace engine
