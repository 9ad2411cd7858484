/*
 * Supplies the wall clock, a monotonic clock and conversions between wall time, local calendar
 * fields and 100-ns ticks. One mutex-guarded state holds the frozen values and the wall-clock
 * rate. Now picks the frozen time or the scaled one, and LocalNow and Ticks build on it, so they
 * follow freezing and rate too. The tick and calendar conversions at the bottom are plain
 * arithmetic without a time zone.
 */
#include "engine/base/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
  std::mutex mutex;
  // Empty while the clock runs; a value here overrides the rate as well.
  std::optional<Clock::WallTime> frozenNow;
  std::optional<double> frozenRealtime;
  double rate = 1;
  Clock::WallTime rateBaseShown{};  // what Now showed when the rate was set
  Clock::WallTime rateBaseReal{};   // the system clock then
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Builds the state during static initialisation, so start is taken near process start and not at
// the first clock call.
[[maybe_unused]] const bool kStartRecorded = (State(), true);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counts January and February as the end of the previous year, which puts the leap day last. For
  // 1970-01-01, y becomes 1969, era 4, yoe 369 and doy 306, so the result is 584388 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The date of a day count from 1970-01-01 (H. Hinnant's civil_from_days).
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March, so 10 and 11 are January and February of the following year. Day 0
  // gives doy 306 and mp 10, hence 1 January, and the year goes from 1969 to 1970.
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Splits a wall time into whole seconds (floored) and the 100-ns rest, so times before 1970 work too.
void Split(Clock::WallTime time, std::time_t& seconds, int64_t& subTicks) {
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                   time.time_since_epoch())
                   .count();
  int64_t whole = ticks / Clock::kTicksPerSecond;
  int64_t rest = ticks % Clock::kTicksPerSecond;
  // Division truncates towards zero, so a negative rest is moved into the second before: -1 tick
  // becomes second -1 with rest 9999999.
  if (rest < 0) {
    rest += Clock::kTicksPerSecond;
    --whole;
  }
  seconds = static_cast<std::time_t>(whole);
  subTicks = rest;
}

// Called with the mutex held.
Clock::WallTime ScaledNow(const ClockState& s) {
  auto real = std::chrono::system_clock::now();
  // At rate 1 the bases are ignored, so going back to it may make the shown time jump.
  if (s.rate == 1) return real;
  // At rate 4, ten real seconds after the base show as forty.
  auto elapsed = std::chrono::duration<double, std::micro>(real - s.rateBaseReal) * s.rate;
  return s.rateBaseShown + std::chrono::duration_cast<Clock::WallTime::duration>(elapsed);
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
  if (s.frozenNow) return *s.frozenNow;
  return ScaledNow(s);
}

void Clock::SetWallClockRate(double rate) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  // Must come before the two writes below, since it reads the shown time with the old base and
  // rate; that is what keeps the clock continuous when the speed changes.
  s.rateBaseShown = ScaledNow(s);
  s.rateBaseReal = std::chrono::system_clock::now();
  s.rate = rate > 0 ? rate : 1;
}

double Clock::WallClockRate() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.rate;
}

LocalTime Clock::LocalNow() { return ToLocal(Now()); }

LocalTime Clock::ToLocal(WallTime time) {
  std::time_t seconds = 0;
  int64_t subTicks = 0;
  Split(time, seconds, subTicks);
  std::tm tm{};
  // Applies the process's time zone; the fields below undo tm's offsets, years from 1900 and
  // months from 0.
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
  local.millisecond = static_cast<int>(subTicks / 10000);
  return local;
}

int64_t Clock::Ticks() { return ToLocalTicks(Now()); }

// The zone offset ends up in the result, so ticks may repeat or skip around a daylight-saving
// change.
int64_t Clock::ToLocalTicks(WallTime time) {
  LocalTime local = ToLocal(time);
  return TicksOf(local.year, local.month, local.day, local.hour, local.minute, local.second, local.subTicks);
}

// Nothing is range-checked. The time fields add up linearly, so hour 24 gives midnight of the next
// day, but the month must be 1 to 12.
int64_t Clock::TicksOf(int year, int month, int day, int hour, int minute, int second, int64_t subTicks) {
  int64_t days = DaysFromCivil(year, month, day);
  int64_t seconds = days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
  return kUnixEpochTicks + seconds * kTicksPerSecond + subTicks;
}

LocalTime Clock::FromTicks(int64_t ticks) {
  constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  // Floors as Split does, so ticks before year 1 still give a time of day from 0 to 24 hours.
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  LocalTime t;
  // Comes to 719162 days and shifts the count from year 1 to the 1970 base that CivilFromDays
  // expects.
  constexpr int64_t kDaysTo1970 = kUnixEpochTicks / kTicksPerDay;
  CivilFromDays(days - kDaysTo1970, t.year, t.month, t.day);
  int64_t seconds = rest / kTicksPerSecond;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  t.subTicks = rest % kTicksPerSecond;
  t.millisecond = static_cast<int>(t.subTicks / 10000);
  // 0001-01-01 was a Monday.
  t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 1) % 7);
  return t;
}

// Independent of the wall clock's rate and of FreezeNow. After UnfreezeRealtime it shows the true
// elapsed time again, not a continuation of the frozen value.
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

void Clock::ResetForTests() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.frozenNow.reset();
  s.frozenRealtime.reset();
  // The bases may stay stale because they are not read at rate 1, and SetWallClockRate rewrites
  // them. The start time is kept.
  s.rate = 1;
}

}  // namespace engine
