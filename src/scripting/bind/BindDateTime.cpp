// DateTime: a local date and time as ticks, with its calendar parts.
#include "scripting/bind/Binders.h"

#include "engine/Clock.h"

namespace bingo::bind {

namespace {

constexpr int64_t kTicksPerDay = 864000000000LL;

struct Civil {
  int year, month, day;
};

// Days since 0001-01-01 to the proleptic Gregorian date.
Civil FromDays(int64_t days) {
  const int64_t z = days - 719162 + 719468;  // days since 1970-01-01, shifted to 0000-03-01
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

int64_t SecondOfDay(const DateTime& t) { return (t.Ticks % kTicksPerDay) / engine::Clock::kTicksPerSecond; }

}  // namespace

void BindDateTime(Bindings& b) {
  b.Class<DateTime>("DateTime")
      .Constructor([](int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
        return DateTime{engine::Clock::TicksOf(y, mo, d, h, mi, s)};
      })
      .StaticProperty("Now", [] { return DateTime{engine::Clock::Ticks()}; })
      .ReadOnly("Ticks", [](const DateTime& t) { return t.Ticks; })
      .ReadOnly("Year", [](const DateTime& t) { return FromDays(t.Ticks / kTicksPerDay).year; })
      .ReadOnly("Month", [](const DateTime& t) { return FromDays(t.Ticks / kTicksPerDay).month; })
      .ReadOnly("Day", [](const DateTime& t) { return FromDays(t.Ticks / kTicksPerDay).day; })
      .ReadOnly("Hour", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) / 3600); })
      .ReadOnly("Minute", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) / 60 % 60); })
      .ReadOnly("Second", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) % 60); })
      .Meta("__eq", [](const DateTime& a, const DateTime& c) { return a.Ticks == c.Ticks; })
      .Meta("__lt", [](const DateTime& a, const DateTime& c) { return a.Ticks < c.Ticks; })
      .Meta("__le", [](const DateTime& a, const DateTime& c) { return a.Ticks <= c.Ticks; });
}

}  // namespace bingo::bind
