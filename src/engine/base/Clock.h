// Wall-clock and real-time clocks of the platform. Both can be frozen by tests, and the wall clock
// can run at a rate; the local time zone
// is the process's (TZ), as on the device.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// A local calendar time, as the device's clock shows it.
struct LocalTime {
  int year = 1;
  int month = 1;        // 1-12
  int day = 1;          // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 1;    // 0 Sunday .. 6 Saturday
  int64_t subTicks = 0; // 100-ns units within the second, 0..9999999

  // "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
  std::string DateText() const;
  std::string DateTimeText() const;
};

class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;

  // 100-ns units from 0001-01-01 00:00 to 1970-01-01 00:00 in the proleptic Gregorian calendar.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  static constexpr int64_t kTicksPerSecond = 10000000LL;

  static WallTime Now();
  static LocalTime LocalNow();
  static LocalTime ToLocal(WallTime time);
  // The current local time in 100-ns units since 0001-01-01 00:00 (local).
  static int64_t Ticks();
  static int64_t ToLocalTicks(WallTime time);
  // Ticks of a local calendar time given field by field (no time zone involved).
  static int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int64_t subTicks = 0);
  // The calendar parts of ticks (the inverse of TicksOf; no time zone involved).
  static LocalTime FromTicks(int64_t ticks);

  // Seconds on a monotonic clock since the process started; never goes back.
  static double RealtimeSinceStartup();

  // The wall clock (Now and everything read from it) runs `rate` times faster than real time from
  // this call on, continuing from the time it shows now; 1 (or anything not above 0) goes back to
  // the real clock.
  // The runner sets it with the virtual clock's speed, so that times the client reads follow a
  // time-scaled server's. Frozen time stays frozen.
  static void SetWallClockRate(double rate);
  static double WallClockRate();

  static void FreezeNow(WallTime time);
  static void UnfreezeNow();
  static void FreezeRealtime(double seconds);
  static void UnfreezeRealtime();
  static void ResetForTests();
};

}  // namespace engine
