/*
 * Checks the conversion of numbers, durations and dates to text, and the parsing of dates and
 * doubles back from it. Single values go through FormatValue with a specifier, and Format is
 * tested with the same kind of specifiers inside braces. Bad patterns throw, whereas the parsers
 * report bad input with an empty optional.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Format.h"

namespace {

using engine::Format;
using engine::FormatArg;
using engine::FormatValue;

struct Case {
  // FormatArg keeps the type it was given, which matters for the text: 0.1f gives "0.1" and not
  // the digits of the nearest double.
  FormatArg value;
  const char* spec;
  const char* expected;
};

TEST(Format, SpecifiersGiveTheInvariantTexts) {
  // With no specifier a double shows at most 15 significant digits, so 0.1 + 0.2 reads "0.3", and
  // 0.00001 changes to exponent form while 0.0001 doesn't. A negative number that rounds to zero
  // loses its sign, as -0.04 does with N1.
  const Case cases[] = {
      {33.3333, "N1", "33.3"},
      {1234.5, "N1", "1,234.5"},
      {2.25, "N1", "2.3"},     // an exact binary tie rounds away from zero
      {-2.25, "N1", "-2.3"},
      {2.35, "N1", "2.4"},     // 2.35 is stored a little above 2.35
      {2.45, "N1", "2.5"},     // ... and 2.45 a little above too
      {0.15, "N1", "0.1"},     // 0.15 is stored a little below
      {1234567.891, "N2", "1,234,567.89"},
      {999.96, "N1", "1,000.0"},
      {-0.04, "N1", "0.0"},
      {100.0, "N1", "100.0"},
      {5, "N1", "5.0"},
      {int64_t(-1234567), "N0", "-1,234,567"},
      {5, "D2", "05"},
      {12, "D2", "12"},
      {123, "D2", "123"},
      {-5, "D2", "-05"},
      {37.0f / 120.0f, "F6", "0.308333"},
      {0.5, "F0", "1"},
      {1.005, "F2", "1.00"},   // 1.005 is stored a little below
      {36.0f, "", "36"},
      {0.1 + 0.2, "", "0.3"},
      {0.1f, "", "0.1"},
      {1.0 / 3.0, "", "0.333333333333333"},
      {123456789012345678.0, "", "1.23456789012346E+17"},
      {0.00001, "", "1E-05"},
      {0.0001, "", "0.0001"},
      {int64_t(9007199254740993), "", "9007199254740993"},
      {5, "00", "05"},
      {100, "00", "100"},
      {4.6, "00", "05"},
      {3.14159, "0.00", "3.14"},
      {std::string("text"), "", "text"},
      {true, "", "True"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.spec), c.expected) << "spec " << c.spec;
}

TEST(Format, CompositePatterns) {
  EXPECT_EQ(Format("x{0}", 7), "x7");
  EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
  EXPECT_EQ(Format("{0:N1}%", 99.95), "100.0%");
  EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
  // Doubled braces stand for literal ones, so the outer pairs print "{" and "}" around the value.
  EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
  EXPECT_EQ(Format("{0}s", 12), "12s");
  // A positive width pads on the left and a negative one on the right.
  EXPECT_EQ(Format("[{0,4}|{1,-3}]", 7, "ab"), "[   7|ab ]");
}

TEST(Format, BadPatternsThrow) {
  // There is one argument, 2.5, so "{1}" is out of range, and D2 fails because it takes whole
  // numbers only.
  for (const char* bad : {"{1}", "{0", "x}", "{a}", "{0:D2}", "{}", "{0:Q}"})
    EXPECT_THROW(Format(bad, 2.5), engine::FormatError) << bad;
}

TEST(Format, DurationForm) {
  EXPECT_EQ(engine::FormatDuration(3725), "01:02:05");
  // 90061 s is 86400 + 3661, one day and 01:01:01. The day part appears only when it isn't zero,
  // and the seven-digit fraction likewise.
  EXPECT_EQ(engine::FormatDuration(90061), "1.01:01:01");
  EXPECT_EQ(engine::FormatDuration(0), "00:00:00");
  EXPECT_EQ(engine::FormatDuration(-61.5), "-00:01:01.5000000");
}

TEST(Format, DatesRoundTrip) {
  int64_t t = engine::TicksFromCivil(2024, 2, 29, 13, 5, 9);
  EXPECT_EQ(engine::FormatDate(t, "yyyy-MM-dd"), "2024-02-29");
  EXPECT_EQ(engine::FormatDateTimeDefault(t), "02/29/2024 13:05:09");
  EXPECT_EQ(engine::FormatTimeOfDay(t), "13:05:09");
  EXPECT_EQ(engine::FormatTimeOfDay(t + 1234567), "13:05:09.1234567");
  auto back = engine::ParseDate("2024-02-29", "yyyy-MM-dd");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, engine::TicksFromCivil(2024, 2, 29));
  // The ticks of 0001-01-01 are 0 and those of the Unix epoch are well known.
  EXPECT_EQ(engine::TicksFromCivil(1, 1, 1), 0);
  EXPECT_EQ(engine::TicksFromCivil(1970, 1, 1), 621355968000000000);
  // Each part must have its full width, the date must exist, and nothing may follow it.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024-01-01x", "abcd-01-01", ""})
    EXPECT_FALSE(engine::ParseDate(bad, "yyyy-MM-dd").has_value()) << bad;
}

// Every fourth year is a leap year except the centuries, of which every fourth is one again.
TEST(Format, TwentyNinthOfFebruaryOnlyInLeapYears) {
  struct Case {
    const char* date;
    bool valid;
  } cases[] = {
      {"1900-02-29", false}, {"2100-02-29", false}, {"2200-02-29", false}, {"2023-02-29", false},
      {"2000-02-29", true},  {"2400-02-29", true},  {"2024-02-29", true},  {"1904-02-29", true},
      {"1900-02-28", true},  {"2100-03-01", true},  {"2000-02-30", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    auto ticks = engine::ParseDate(c.date, "yyyy-MM-dd");
    // Stops before the optional is read when the outcome is not the expected one. The text is then
    // formatted back, so a date that silently rolled over to the next month would fail.
    ASSERT_EQ(ticks.has_value(), c.valid);
    if (ticks) {
      EXPECT_EQ(engine::FormatDate(*ticks, "yyyy-MM-dd"), c.date);
    }
  }
  // The day after 28 February is 1 March in a century that is not a leap year, 29 February in one that is.
  const int64_t day = engine::TicksFromCivil(1, 1, 2);
  // Tick 0 is 0001-01-01, so the ticks of 0001-01-02 are the length of one day and can be added to
  // another date.
  EXPECT_EQ(engine::FormatDate(engine::TicksFromCivil(2100, 2, 28) + day, "yyyy-MM-dd"), "2100-03-01");
  EXPECT_EQ(engine::FormatDate(engine::TicksFromCivil(2000, 2, 28) + day, "yyyy-MM-dd"), "2000-02-29");
}

TEST(Format, ParseDoubleIsInvariantAndStrict) {
  EXPECT_EQ(engine::ParseDouble(" 1.5 "), 1.5);
  EXPECT_EQ(engine::ParseDouble("-2e3"), -2000.0);
  EXPECT_EQ(engine::ParseDouble("+.5"), 0.5);
  EXPECT_EQ(engine::ParseDouble("7."), 7.0);
  // Outer spaces are allowed, but the rest must be one complete decimal number: no comma, no
  // hexadecimal, no infinity or NaN, and digits after an exponent sign.
  for (const char* bad : {"", " ", "1,5", "inf", "nan", "0x10", "1e", "--1", "1 2", "."})
    EXPECT_FALSE(engine::ParseDouble(bad).has_value()) << bad;
}

}  // namespace
