// DateTime: a local date and time as ticks, with its calendar parts.
#include "scripting/bind/Binders.h"

#include "engine/base/Clock.h"

namespace bingo::bind {

namespace {

// Gives scripts a date and time held as a single tick count. Calendar parts come from the engine
// clock's conversion, time-of-day parts from the remainder within the day, and comparisons from
// the raw ticks. The day length here must agree with the clock's ticks per second: 86,400 seconds
// of 10,000,000 ticks.
constexpr int64_t kTicksPerDay = 864000000000LL;

// Drops whole days and fractions of a second. For 13:05:09 it gives 47109, from which Hour is 13,
// Minute is 785 % 60 = 5 and Second is 9.
int64_t SecondOfDay(const DateTime& t) { return (t.Ticks % kTicksPerDay) / engine::Clock::kTicksPerSecond; }

}  // namespace

void BindDateTime(Bindings& b) {
  b.Class<DateTime>("DateTime")
      .Constructor([](int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
        return DateTime{engine::Clock::TicksOf(y, mo, d, h, mi, s)};
      })
      .StaticProperty("Now", [] { return DateTime{engine::Clock::Ticks()}; })
      .ReadOnly("Ticks", [](const DateTime& t) { return t.Ticks; })
      .ReadOnly("Year", [](const DateTime& t) { return engine::Clock::FromTicks(t.Ticks).year; })
      .ReadOnly("Month", [](const DateTime& t) { return engine::Clock::FromTicks(t.Ticks).month; })
      .ReadOnly("Day", [](const DateTime& t) { return engine::Clock::FromTicks(t.Ticks).day; })
      .ReadOnly("Hour", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) / 3600); })
      .ReadOnly("Minute", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) / 60 % 60); })
      .ReadOnly("Second", [](const DateTime& t) { return static_cast<int32_t>(SecondOfDay(t) % 60); })
      .Meta("__eq", [](const DateTime& a, const DateTime& c) { return a.Ticks == c.Ticks; })
      .Meta("__lt", [](const DateTime& a, const DateTime& c) { return a.Ticks < c.Ticks; })
      .Meta("__le", [](const DateTime& a, const DateTime& c) { return a.Ticks <= c.Ticks; });
}

}  // namespace bingo::bind
