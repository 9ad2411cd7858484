/*
 * Checks time, random numbers and GUIDs against fixed values and bounds. Time is counted in 100-ns
 * ticks from 0001-01-01, and the tests freeze the clock at a known instant, then compare ticks,
 * texts and calendar fields. Clock, time zone and generators are shared by the whole process, so a
 * test that freezes the clock has to release it, which ZoneGuard also does on leaving its scope.
 * Random tests set a seed first, so that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace {

using std::chrono::system_clock;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// One tick is 100 ns. The cast truncates where the system clock's own unit is coarser than that.
system_clock::time_point FromUnixTicks(int64_t ticks) {
  return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(Ticks(ticks)));
}

// Runs a test body in a fixed time zone and puts the process's zone back afterwards.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The value is copied because the pointer from getenv may no longer hold after setenv. An
    // empty optional means that TZ was not set, which differs from an empty TZ.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneGuard() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    // A clock frozen inside the guard's scope would otherwise stay frozen for later tests.
    engine::Clock::ResetForTests();
  }

 private:
  std::optional<std::string> old_;
};

struct TicksCase {
  // A POSIX zone string. Its number is what must be added to local time to reach UTC, so "CST-8"
  // is ahead of UTC and "EST5" behind it.
  const char* zone;
  int64_t unixTicks;  // 100-ns units since 1970-01-01 UTC
  int64_t expected;   // 100-ns units since 0001-01-01, local
  const char* localText;
};

TEST(Clock, TicksOfKnownInstants) {
  constexpr int64_t kSecond = 10000000;
  // Expected ticks are the Unix ticks plus 621355968000000000 and the zone's offset: 946684800 s
  // is 9466848000000000 ticks, which gives 630822816000000000. One tick before the epoch must read
  // 23:59:59 of the day before, so negative values round down and not towards zero.
  const std::vector<TicksCase> cases = {
      {"UTC0", 0, 621355968000000000, "1970-01-01 00:00:00"},
      {"UTC0", 946684800 * kSecond, 630822816000000000, "2000-01-01 00:00:00"},
      {"UTC0", 1709208000 * kSecond, 638448048000000000, "2024-02-29 12:00:00"},
      {"UTC0", 1798541275 * kSecond + 1234567, 639341380751234567, "2026-12-29 10:47:55"},
      {"UTC0", -kSecond, 621355967990000000, "1969-12-31 23:59:59"},
      {"UTC0", -1, 621355967999999999, "1969-12-31 23:59:59"},
      // Local time: eight hours east of UTC, and five hours west.
      {"CST-8", 0, 621355968000000000 + 8 * 3600 * kSecond, "1970-01-01 08:00:00"},
      {"EST5", 946684800 * kSecond, 630822816000000000 - 5 * 3600 * kSecond, "1999-12-31 19:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.localText);
    // Built inside the loop, so the zone is restored and the clock released before the next case.
    ZoneGuard zone(c.zone);
    engine::Clock::FreezeNow(FromUnixTicks(c.unixTicks));
    EXPECT_EQ(engine::Clock::Ticks(), c.expected);
    EXPECT_EQ(engine::Clock::LocalNow().DateTimeText(), c.localText);
  }
}

TEST(Clock, TicksOfCalendarFields) {
  EXPECT_EQ(engine::Clock::TicksOf(1, 1, 1), 0);
  EXPECT_EQ(engine::Clock::TicksOf(9999, 12, 31, 23, 59, 59, 9999999), 3155378975999999999LL);
  EXPECT_EQ(engine::Clock::TicksOf(1970, 1, 1), engine::Clock::kUnixEpochTicks);
  // A day is 864000000000 ticks. From 28 February to 1 March is two days in 2000, a leap year, but
  // one day in 1900, which is not.
  EXPECT_EQ(engine::Clock::TicksOf(2000, 3, 1) - engine::Clock::TicksOf(2000, 2, 28), 2 * 864000000000LL);
  EXPECT_EQ(engine::Clock::TicksOf(1900, 3, 1) - engine::Clock::TicksOf(1900, 2, 28), 864000000000LL);
}

TEST(Clock, LocalCalendarFields) {
  ZoneGuard zone("UTC0");
  engine::Clock::FreezeNow(FromUnixTicks(1798541275LL * 10000000 + 1234567));
  engine::LocalTime t = engine::Clock::LocalNow();
  EXPECT_EQ(t.DateText(), "2026-12-29");
  EXPECT_EQ(t.dayOfWeek, 2);  // a Tuesday
  EXPECT_EQ(t.millisecond, 123);
  // Holds the whole fraction of the second, not just what is left below the millisecond: 1234567
  // ticks give 123 ms here and 1234567 there.
  EXPECT_EQ(t.subTicks, 1234567);
  engine::Clock::UnfreezeNow();
  // Read before the clock under test, so the difference can't be negative unless the clock is
  // still frozen or the system time is set back. The minute leaves room for a slow machine.
  auto before = system_clock::now();
  auto now = engine::Clock::Now();
  EXPECT_GE(now, before);
  EXPECT_LE(now - before, std::chrono::minutes(1));
}

TEST(Clock, RealtimeIsMonotonicAndCanBeFrozen) {
  double last = engine::Clock::RealtimeSinceStartup();
  EXPECT_GE(last, 0.0);
  for (int i = 0; i < 1000; ++i) {
    double now = engine::Clock::RealtimeSinceStartup();
    // Equal readings are allowed, since two calls may fall within the timer's resolution.
    ASSERT_GE(now, last);
    last = now;
  }
  engine::Clock::FreezeRealtime(42.5);
  EXPECT_EQ(engine::Clock::RealtimeSinceStartup(), 42.5);
  engine::Clock::ResetForTests();
  EXPECT_GE(engine::Clock::RealtimeSinceStartup(), last);  // the real clock again, still ahead
}

TEST(Random, ASeedRepeatsTheDraw) {
  // Mixes the integer, float and unit draws, so a form that bypassed the seed would break the
  // repeat.
  auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(engine::Random::Range(0, 1000));
      values.push_back(engine::Random::Range(-2.0f, 2.0f));
      values.push_back(engine::Random::Value());
    }
    return values;
  };
  engine::Random::SetSeed(7);
  auto first = draw();
  engine::Random::SetSeed(7);
  EXPECT_EQ(draw(), first);
  engine::Random::SetSeed(8);
  EXPECT_NE(draw(), first);
}

TEST(Random, RangesStayInsideTheirBounds) {
  engine::Random::SetSeed(99);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);  // the upper bound is excluded
    seen.insert(v);
    float f = engine::Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = engine::Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    // The width of this range is 4294967295, too large for an int, so a width computed in int
    // would overflow.
    int wide = engine::Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  // The five values 3 to 7 must all turn up within the 2000 draws.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  // An empty or reversed integer range gives its first argument, while reversed float bounds still
  // give a value between the two.
  EXPECT_EQ(engine::Random::Range(5, 1), 5);
  EXPECT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
  float swapped = engine::Random::Range(3.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 3.0f);
}

TEST(Guid, NewGuidsAreWellFormedAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string g = engine::Guid::New();
    ASSERT_EQ(g.size(), 36u);
    ASSERT_TRUE(engine::Guid::IsValid(g)) << g;
    // In the 8-4-4-4-12 layout, index 14 is the version digit and index 19 the variant digit,
    // which is 8, 9, a or b for a random GUID.
    EXPECT_EQ(g[14], '4');
    EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

// GUIDs draw from a generator of their own, so reseeding the game's random numbers can't produce
// the same id twice.
TEST(Guid, TheGameSeedDoesNotRepeatGuids) {
  engine::Random::SetSeed(1);
  std::string a = engine::Guid::New();
  engine::Random::SetSeed(1);
  EXPECT_NE(engine::Guid::New(), a);

  engine::Guid::SetSeed(5);
  std::string seeded = engine::Guid::New();
  engine::Guid::SetSeed(5);
  EXPECT_EQ(engine::Guid::New(), seeded);
  // Leaves the seeded sequence, so later tests don't go on with predictable ids.
  engine::Guid::UseEntropy();
  EXPECT_NE(engine::Guid::New(), seeded);
}

TEST(Guid, Validity) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Both letter cases are accepted, but the hyphens and the length of 36 are required.
  const Case cases[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"0f8fad5bd9cb469fa16570867728950e", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950e0", false},
      {"0f8fad5b_d9cb-469f-a165-70867728950e", false},
      {"0g8fad5b-d9cb-469f-a165-70867728950e", false},
      {"n/a", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Guid::IsValid(c.text), c.valid) << c.text;
}

}  // namespace

namespace {

TEST(ClockCalendar, FromTicksInvertsTicksOfAcrossTheCalendar) {
  struct Case {
    int y, mo, d, h, mi, s;
    int dayOfWeek;
  };
  // The days include both ends of the calendar and both sides of the Unix epoch. Days of the week
  // count from Sunday as 0, so Thursday, 1970-01-01, is 4.
  const Case cases[] = {{1, 1, 1, 0, 0, 0, 1},        {1969, 12, 31, 23, 59, 59, 3}, {1970, 1, 1, 0, 0, 0, 4},
                        {2000, 2, 29, 12, 30, 45, 2}, {2026, 12, 29, 10, 40, 38, 2}, {9999, 12, 31, 23, 59, 59, 5}};
  for (const auto& c : cases) {
    int64_t ticks = engine::Clock::TicksOf(c.y, c.mo, c.d, c.h, c.mi, c.s, 1234567);
    engine::LocalTime t = engine::Clock::FromTicks(ticks);
    EXPECT_EQ(t.year, c.y);
    EXPECT_EQ(t.month, c.mo);
    EXPECT_EQ(t.day, c.d);
    EXPECT_EQ(t.hour, c.h);
    EXPECT_EQ(t.minute, c.mi);
    EXPECT_EQ(t.second, c.s);
    EXPECT_EQ(t.subTicks, 1234567);
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.y << "-" << c.mo << "-" << c.d;
  }
}

}  // namespace
