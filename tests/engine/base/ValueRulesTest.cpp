/*
 * Fixes the text-to-number, splitting and integer arithmetic rules with tables of inputs and exact
 * results. The parsers report bad or out-of-range text as an empty optional, so zero remains an
 * ordinary result. The derived forms combine parsing with a conversion: integer text to float, and
 * decimal text cut to an integer. The wrapping operations keep the low 32 bits of the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ValueRules.h"

namespace {

using engine::ParseFloat32;
using engine::ParseInt32;

struct IntCase {
  std::string text;
  std::optional<std::int32_t> expected;
};

TEST(ValueRules, IntegerAcceptsOnlySignedAsciiDigitsWithOuterBlanks) {
  // Blanks are accepted only around the whole number, not after the sign or between digits.
  // Leading zeros do not count towards the range, so a long run of them before 2147483647 still
  // parses, while one step past either limit gives nullopt. The last row passes an explicit length
  // so that the null byte is part of the text.
  const std::vector<IntCase> cases = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-7", -7},
      {"-0", 0},
      {"  12 ", 12},
      {"\t\n\v\f\r5\r\n", 5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"00000000000000000000002147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"12a", std::nullopt},
      {"\xD9\xA3", std::nullopt},          // Arabic-Indic digit three
      {"\xEF\xBC\x91", std::nullopt},      // full-width digit one
      {"\xC2\xA0" "1", std::nullopt},      // no-break space is not a blank
      {std::string("1\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInt32(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

struct FloatCase {
  std::string text;
  std::optional<float> expected;
};

TEST(ValueRules, DecimalGrammarAndRounding) {
  // Range is judged after rounding to f32. 3.4028235e38 rounds down to the largest float, while
  // 3.4028236e38 lies beyond the halfway point to 2^128 and is refused. The two ends differ: a
  // value too small becomes zero, a value too large becomes nullopt.
  const std::vector<FloatCase> cases = {
      {"1.5", 1.5f},
      {"-2.25", -2.25f},
      {"+3", 3.0f},
      {" 0.1 ", 0.1f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"1E+3", 1000.0f},
      {"2.5e-1", 0.25f},
      {"-0", -0.0f},
      {"16777217", 16777216.0f},                    // ties to even at the f32 mantissa edge
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-40", 1e-40f},                            // a subnormal stays
      {"1e-60", 0.0f},                              // below the smallest subnormal rounds to zero
      {"1e-400", 0.0f},
      {"3.4028236e38", std::nullopt},
      {"1e39", std::nullopt},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"+-1", std::nullopt},
      {"1 .5", std::nullopt},
      {"1.5f", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = ParseFloat32(c.text);
    // A mismatch here must end the test, since the comparison below dereferences both optionals.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "text: \"" << c.text << "\"";
    if (got) {
      EXPECT_EQ(*got, *c.expected) << "text: \"" << c.text << "\"";
      // -0.0f == 0.0f is true, so equality alone would not notice a lost sign on "-0".
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.expected)) << "text: \"" << c.text << "\"";
    }
  }
}

TEST(ValueRules, DerivedForms) {
  EXPECT_EQ(engine::ParseInt32AsFloat("12"), 12.0f);
  // The text is parsed as an integer and then converted: 16777217 is 2^24 + 1, which a float
  // cannot hold, and the tie goes to the even 2^24. "1.5" fails at the integer step.
  EXPECT_EQ(engine::ParseInt32AsFloat("16777217"), 16777216.0f);
  EXPECT_EQ(engine::ParseInt32AsFloat("1.5"), std::nullopt);

  // The text becomes an f32 first and is then cut towards zero, so -2.7 gives -2. At the edges,
  // -2^31 is itself an f32 and fits, but the next float below it is -2147483904 and does not. On
  // the upper side 2^31 is already one too many.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cut = {
      {"2.7", 2},          {"-2.7", -2},         {"0.9", 0},      {"-0.9", 0},
      {"3", 3},            {"1e3", 1000},        {"2147483520", 2147483520},  // largest f32 below 2^31
      {"2147483648", std::nullopt},              {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483904", std::nullopt},             {"1e10", std::nullopt},
      {"", std::nullopt},  {"abc", std::nullopt},
  };
  for (const auto& [text, expected] : cut) {
    EXPECT_EQ(engine::ParseFloat32Truncated(text), expected) << "text: \"" << text << "\"";
  }
}

TEST(ValueRules, SplitKeepsEveryEmptyPiece) {
  using V = std::vector<std::string_view>;
  // A text with n separators yields n + 1 pieces, so even the empty text gives one empty piece and
  // "a##b" gives three.
  const std::vector<std::pair<std::string, V>> cases = {
      {"", V{""}},
      {"a", V{"a"}},
      {"a#", V{"a", ""}},
      {"#a", V{"", "a"}},
      {"#", V{"", ""}},
      {"a##b", V{"a", "", "b"}},
      {"1#2#4#8", V{"1", "2", "4", "8"}},
      {" a # b ", V{" a ", " b "}},  // never trimmed
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(engine::SplitKeepEmpty(text, '#'), expected) << "text: \"" << text << "\"";
  }
}

TEST(ValueRules, ArithmeticWrapsAsTwosComplement) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(engine::WrapAdd(kMax, 1), kMin);
  EXPECT_EQ(engine::WrapSub(kMin, 1), kMax);
  // 2^31 * 1000 is 500 * 2^32 and vanishes, which leaves -1000.
  EXPECT_EQ(engine::WrapMul(kMax, 1000), -1000);  // (2^31 - 1) * 1000 mod 2^32
  EXPECT_EQ(engine::WrapAdd(engine::WrapMul(2, 1000), 7), 2007);
  EXPECT_EQ(engine::WrapMul(65536, 65536), 0);
  // The sum is 2^32 - 2, which reads as -2. Signed overflow is not allowed in a constant
  // expression, so this line compiles only if WrapAdd avoids it.
  static_assert(engine::WrapAdd(kMax, kMax) == -2);
}

}  // namespace
