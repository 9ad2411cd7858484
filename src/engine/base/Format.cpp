/*
 * Turns numbers, durations and dates into text, and parses dates and decimal numbers back.
 * FormatArgs copies literal text and hands each placeholder to FormatValue, which parses the
 * specifier and picks a formatter by the type the argument holds. Numbers with a specifier are
 * expanded to their exact decimal digits, rounded as digit strings where needed, and only then
 * given sign, separators and layout. Date formatting and parsing walk the same token table, so
 * they agree on field widths. Bad specifiers and placeholders throw FormatError, while input text
 * that does not parse gives nullopt.
 */
#include "engine/base/Format.h"

#include "engine/base/Clock.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// A tick is 100 ns, so seven fraction digits show it exactly. A day is 864,000,000,000 ticks,
// which needs 64-bit arithmetic.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

[[noreturn]] void Fail(std::string_view what) { throw FormatError(std::string(what)); }

// The exact decimal expansion of a finite double: integer digits and fraction digits, no sign.
struct Exact {
  bool negative = false;
  std::string integer;   // at least "0"
  std::string fraction;  // may be empty
};

// The value must be finite; callers filter out NaN and infinities through NonFinite first.
Exact ExactDecimal(double v) {
  // 1100 fraction digits hold every double exactly (the smallest subnormal needs 1074).
  static thread_local std::array<char, 1500> buf;
  // The longest result is a sign, 309 integer digits, the dot and 1100 fraction digits, 1411
  // characters in all, so it fits the buffer and r.ec is not tested.
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 1100);
  std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  Exact e;
  if (!text.empty() && text.front() == '-') {
    e.negative = true;
    text.remove_prefix(1);
  }
  auto dot = text.find('.');
  e.integer = std::string(text.substr(0, dot));
  if (dot != std::string_view::npos) {
    e.fraction = std::string(text.substr(dot + 1));
    while (!e.fraction.empty() && e.fraction.back() == '0') e.fraction.pop_back();
  }
  return e;
}

// Adds one unit in the last place of a digit string; returns true on a carry out of the top.
bool Increment(std::string& digits) {
  // Nines turn to zeros until a smaller digit absorbs the carry: "199" becomes "200". "99" becomes
  // "00" and returns true, and the caller then has to supply the leading 1.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

// Rounds to `decimals` fraction digits, half away from zero on the exact value.
Exact RoundFixed(Exact e, int decimals) {
  size_t k = static_cast<size_t>(decimals);
  // Must be read before the resize cuts the digit off. Because the expansion is exact, the first
  // dropped digit alone decides: 2.675 is stored as 2.67499..., so two decimals give 2.67, while
  // 0.125 is exact and gives 0.13.
  bool up = e.fraction.size() > k && e.fraction[k] >= '5';
  e.fraction.resize(k, '0');
  if (up) {
    // Integer and fraction are joined so that a carry can cross the dot. For 9.996 with k = 2,
    // "999" becomes "000" with a carry, then "1000", which splits into "10" and "00".
    std::string all = e.integer + e.fraction;
    if (Increment(all)) all.insert(all.begin(), '1');
    e.integer = all.substr(0, all.size() - k);
    e.fraction = all.substr(all.size() - k);
  }
  return e;
}

// Empty digit strings count as zero too, which ApplyPattern relies on when it has stripped the
// whole integer part.
bool AllZero(const Exact& e) {
  for (char c : e.integer)
    if (c != '0') return false;
  for (char c : e.fraction)
    if (c != '0') return false;
  return true;
}

std::string Group(const std::string& integer) {
  std::string out;
  out.reserve(integer.size() + integer.size() / 3);
  // The first group takes the 0 to 2 digits left over from the groups of three. "1234567" has lead
  // 1, so commas go in before positions 1 and 4: "1,234,567". With lead 0, the i != 0 test
  // prevents a leading comma.
  size_t lead = integer.size() % 3;
  for (size_t i = 0; i < integer.size(); ++i) {
    if (i != 0 && i >= lead && (i - lead) % 3 == 0) out.push_back(',');
    out.push_back(integer[i]);
  }
  return out;
}

std::string Join(const Exact& e, bool grouped) {
  std::string out;
  // The sign is decided after rounding, so -0.001 with two decimals prints "0.00" and not "-0.00".
  if (e.negative && !AllZero(e)) out.push_back('-');
  out += grouped ? Group(e.integer) : e.integer;
  if (!e.fraction.empty()) {
    out.push_back('.');
    out += e.fraction;
  }
  return out;
}

// Digits and decimal exponent of the first digit, laid out the way a general format does:
// scientific for very large or very small magnitudes, fixed otherwise.
std::string LayoutGeneral(bool negative, std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (digits == "0") return "0";
  // Scientific form starts at 1E+15 and below 0.0001. Digits "15" with exponent 20 give "1.5E+20",
  // and "1" with exponent -5 gives "1E-05", the exponent having at least two digits.
  if (exponent >= 15 || exponent < -4) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int a = std::abs(exponent);
    if (a < 10) out.push_back('0');
    out += std::to_string(a);
    return out;
  }
  // Digits "25" with exponent -3 give "0.", two zeros, then "25": 0.0025.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  // An exponent of n means n + 1 digits before the dot. "1234" with exponent 1 gives "12.34", and
  // "5" with exponent 2 is filled up to "500".
  size_t intLen = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= intLen) {
    out += digits;
    out.append(intLen - digits.size(), '0');
  } else {
    out.append(digits, 0, intLen);
    out.push_back('.');
    out.append(digits, intLen);
  }
  return out;
}

std::string NonFinite(double v) {
  // NaN has to be tested first: it compares false with 0 and would otherwise print as "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// At most `significant` significant digits of a double, trailing zeros dropped.
std::string GeneralDouble(double v, int significant) {
  if (!std::isfinite(v)) return NonFinite(v);
  // Catches negative zero as well, and guarantees that the search for a nonzero digit below finds
  // one.
  if (v == 0) return "0";
  Exact e = ExactDecimal(v);
  std::string all = e.integer + e.fraction;
  size_t first = all.find_first_not_of('0');
  // The power of ten of the first nonzero digit. 123.45 has three integer digits and first = 0,
  // giving 2; 0.00123 has one integer digit and first = 3, giving -3.
  int exponent = static_cast<int>(e.integer.size()) - 1 - static_cast<int>(first);
  std::string digits = all.substr(first);
  size_t n = static_cast<size_t>(significant);
  if (digits.size() > n) {
    bool up = digits[n] >= '5';
    digits.resize(n);
    // A carry out of the top means all kept digits were nines. With three significant digits,
    // 9.996 goes from "999" to "000", becomes "100" at the same length, and the exponent rises
    // from 0 to 1, so the text is "10".
    if (up && Increment(digits)) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  return LayoutGeneral(e.negative, digits, exponent);
}

// The shortest text that reads back as the same float.
std::string ShortestFloat(float v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  std::array<char, 64> buf;
  // Without a precision, to_chars writes the fewest digits that identify the value among floats.
  // The argument must stay a float: widened to double, 0.1f would need 0.10000000149011612 instead
  // of 0.1.
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
  std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  auto epos = text.find('e');
  std::string digits;
  // Dropping the dot leaves bare digits: "1.5e+01" yields "15" with exponent 1, the form
  // LayoutGeneral expects.
  for (char c : text.substr(0, epos))
    if (c != '.') digits.push_back(c);
  int exponent = 0;
  auto exp = text.substr(epos + 1);
  // from_chars accepts a minus sign but not a plus.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  return LayoutGeneral(negative, digits, exponent);
}

// Integers do not pass through double, which would lose digits above 2^53. The fraction stays
// empty, so RoundFixed only appends zeros.
Exact ExactInteger(int64_t v) {
  Exact e;
  e.negative = v < 0;
  // Widen before negating: the magnitude of INT64_MIN does not fit in int64_t.
  uint64_t magnitude = e.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  e.integer = std::to_string(magnitude);
  return e;
}

// A parsed specifier. Letters are stored in upper case, and a precision of -1 lets N and F fall
// back to two decimals.
struct Pattern {
  char kind = 0;       // 'N', 'D', 'F', 'Z' (zero pattern) or 0 (general)
  int precision = -1;  // digits after the letter, -1 when none
  std::string zeros;   // the zero pattern of kind 'Z'
};

Pattern ParsePattern(std::string_view text) {
  Pattern p;
  if (text.empty()) return p;
  char c = text[0];
  if (c == 'N' || c == 'n' || c == 'D' || c == 'd' || c == 'F' || c == 'f') {
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so 'n' and 'N' share
    // one kind.
    p.kind = static_cast<char>(c & ~0x20);
    auto digits = text.substr(1);
    if (!digits.empty()) {
      int precision = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
      // The number must use up the rest of the text and not exceed 99, so "N2x" and "N100" both
      // throw.
      if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || precision > 99)
        Fail("bad format specifier \"" + std::string(text) + "\"");
      p.precision = precision;
    }
    return p;
  }
  for (char ch : text)
    if (ch != '0' && ch != '#' && ch != '.' && ch != ',') Fail("bad format specifier \"" + std::string(text) + "\"");
  // With one dot or none, both searches return the same position; a second dot makes them differ.
  if (text.find('.') != text.rfind('.')) Fail("bad format specifier \"" + std::string(text) + "\"");
  p.kind = 'Z';
  p.zeros = std::string(text);
  return p;
}

std::string ApplyPattern(Exact e, const std::string& pattern) {
  auto dot = pattern.find('.');
  std::string_view intPart = std::string_view(pattern).substr(0, dot);
  std::string_view fracPart = dot == std::string::npos ? std::string_view() : std::string_view(pattern).substr(dot + 1);
  int minInt = 0, minFrac = 0, maxFrac = 0;
  bool grouped = intPart.find(',') != std::string_view::npos;
  // Only '0' demands an integer digit. A '#' before the dot is accepted but has no effect, and a
  // comma anywhere there turns grouping on.
  for (char c : intPart)
    if (c == '0') ++minInt;
  for (char c : fracPart) {
    // A '0' is a digit that is shown in any case, a '#' one that is shown only if needed. "0.0#"
    // gives minFrac 1 and maxFrac 2, so 1.5 prints "1.5" and 1.256 prints "1.26".
    if (c == '0') ++minFrac, ++maxFrac;
    if (c == '#') ++maxFrac;
  }
  // Rounding goes to the longest allowed fraction first; only afterwards are zeros dropped, down
  // to minFrac.
  e = RoundFixed(std::move(e), maxFrac);
  while (static_cast<int>(e.fraction.size()) > minFrac && e.fraction.back() == '0') e.fraction.pop_back();
  size_t firstNonZero = e.integer.find_first_not_of('0');
  // All leading zeros go, even a lone one, and the padding then restores what the pattern demands.
  // So 0.5 prints ".50" with "#.00", and 7 prints "007" with "000".
  e.integer = firstNonZero == std::string::npos ? "" : e.integer.substr(firstNonZero);
  if (static_cast<int>(e.integer.size()) < minInt)
    e.integer.insert(0, static_cast<size_t>(minInt) - e.integer.size(), '0');
  std::string out;
  if (e.negative && !AllZero(e)) out.push_back('-');
  // Grouping comes after padding, so the added zeros are grouped too: 12 with "0,000" gives
  // "0,012".
  out += grouped ? Group(e.integer) : e.integer;
  if (!e.fraction.empty()) {
    out.push_back('.');
    out += e.fraction;
  }
  return out;
}

std::string FormatInteger(int64_t v, const Pattern& p) {
  switch (p.kind) {
    case 0: return std::to_string(v);
    case 'D': {
      Exact e = ExactInteger(v);
      // The width counts digits without the sign: -5 with "D3" gives "-005".
      if (p.precision > 0 && static_cast<int>(e.integer.size()) < p.precision)
        e.integer.insert(0, static_cast<size_t>(p.precision) - e.integer.size(), '0');
      return (e.negative ? "-" : "") + e.integer;
    }
    case 'N': return Join(RoundFixed(ExactInteger(v), p.precision < 0 ? 2 : p.precision), true);
    case 'F': return Join(RoundFixed(ExactInteger(v), p.precision < 0 ? 2 : p.precision), false);
    default: return ApplyPattern(ExactInteger(v), p.zeros);
  }
}

std::string FormatReal(double v, bool single, const Pattern& p) {
  // A float in general form is narrowed back to find its shortest text. With a specifier its exact
  // stored value is used instead, so 0.1f with "F9" gives 0.100000001. Doubles keep 15 digits,
  // which makes 0.1 + 0.2 print as "0.3".
  if (p.kind == 0) return single ? ShortestFloat(static_cast<float>(v)) : GeneralDouble(v, 15);
  // Must precede the calls to ExactDecimal, which needs a finite value. NaN and infinities
  // therefore print as words under any valid specifier.
  if (!std::isfinite(v)) return NonFinite(v);
  switch (p.kind) {
    case 'D': Fail("format D applies to integers only");
    case 'N': return Join(RoundFixed(ExactDecimal(v), p.precision < 0 ? 2 : p.precision), true);
    case 'F': return Join(RoundFixed(ExactDecimal(v), p.precision < 0 ? 2 : p.precision), false);
    default: return ApplyPattern(ExactDecimal(v), p.zeros);
  }
}

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// without asking the locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Longer numbers are kept whole, never cut to the width. v must not be negative, since the zeros
// would land before its minus sign.
void Pad(std::string& out, int64_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) out.append(static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

// The tokens of a date pattern, longest first.
constexpr std::array<std::pair<std::string_view, int>, 7> kDateTokens{{
    {"fffffff", 7}, {"yyyy", 4}, {"MM", 2}, {"dd", 2}, {"HH", 2}, {"mm", 2}, {"ss", 2}}};

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
  // Parsed before the type is known, so a malformed specifier throws even for strings and bools,
  // which otherwise ignore it.
  Pattern pattern = ParsePattern(format);
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, float>) return FormatReal(v, true, pattern);
        else if constexpr (std::is_same_v<T, double>) return FormatReal(v, false, pattern);
        else return FormatInteger(static_cast<int64_t>(v), pattern);
      },
      value);
}

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out.push_back('}');
        ++i;
        continue;
      }
      Fail("unmatched '}' in \"" + std::string(pattern) + "\"");
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    // The first '}' ends the placeholder, so a specifier cannot itself contain one.
    auto close = pattern.find('}', i);
    if (close == std::string_view::npos) Fail("unclosed '{' in \"" + std::string(pattern) + "\"");
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    std::string_view format;
    // The colon is split off before the comma is looked for; otherwise the comma in "{0:0,000}"
    // would be read as an alignment.
    if (auto colon = item.find(':'); colon != std::string_view::npos) {
      format = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int align = 0;
    if (auto comma = item.find(','); comma != std::string_view::npos) {
      auto a = item.substr(comma + 1);
      while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
      auto r = std::from_chars(a.data(), a.data() + a.size(), align);
      if (a.empty() || r.ec != std::errc() || r.ptr != a.data() + a.size())
        Fail("bad alignment in \"" + std::string(pattern) + "\"");
      item = item.substr(0, comma);
    }
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    size_t index = 0;
    auto r = std::from_chars(item.data(), item.data() + item.size(), index);
    if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
      Fail("bad placeholder in \"" + std::string(pattern) + "\"");
    if (index >= args.size())
      Fail("placeholder {" + std::to_string(index) + "} has no argument in \"" + std::string(pattern) + "\"");
    std::string text = FormatValue(args[index], format);
    // The width is a minimum and longer text is not cut. A positive alignment pads on the left, a
    // negative one on the right: 42 in "{0,5}" gets three spaces before it, in "{0,-5}" three
    // after.
    size_t width = static_cast<size_t>(std::abs(align));
    if (text.size() < width) {
      if (align > 0) text.insert(0, width - text.size(), ' ');
      else text.append(width - text.size(), ' ');
    }
    out += text;
    // Leaves i on the closing brace; the loop's own increment steps past it.
    i = close;
  }
  return out;
}

std::string FormatDuration(double seconds) {
  // 9.2e11 seconds are 9.2e18 ticks, just under the int64_t maximum of about 9.22e18, so llround
  // stays in range.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e11) Fail("duration out of range");
  int64_t ticks = std::llround(seconds * static_cast<double>(kTicksPerSecond));
  std::string out;
  uint64_t t = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  if (ticks < 0) out.push_back('-');
  uint64_t days = t / kTicksPerDay;
  uint64_t rest = t % kTicksPerDay;
  // 93784.5 seconds are one day and 7384.5 seconds, which gives "1.02:03:04.5000000". The day part
  // is left out when it is zero.
  if (days > 0) out += std::to_string(days) + ".";
  uint64_t secs = rest / kTicksPerSecond;
  Pad(out, static_cast<int64_t>(secs / 3600), 2);
  out.push_back(':');
  Pad(out, static_cast<int64_t>(secs / 60 % 60), 2);
  out.push_back(':');
  Pad(out, static_cast<int64_t>(secs % 60), 2);
  if (uint64_t frac = rest % kTicksPerSecond; frac != 0) {
    out.push_back('.');
    // The zeros in front carry the place value: 0.05 s is 500,000 ticks and must read ".0500000".
    Pad(out, static_cast<int64_t>(frac), 7);
  }
  return out;
}

int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
  return Clock::TicksOf(year, month, day, hour, minute, second);
}

std::string FormatDate(int64_t ticks, std::string_view pattern) {
  LocalTime c = Clock::FromTicks(ticks);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    bool matched = false;
    for (auto [token, width] : kDateTokens) {
      // Case matters: "MM" is the month and "mm" the minute. Near the end substr returns a shorter
      // piece, which simply does not match.
      if (pattern.substr(i, token.size()) != token) continue;
      int64_t v = 0;
      // The first letter identifies the token, because no two entries of the table share one.
      switch (token[0]) {
        case 'y': v = c.year; break;
        case 'M': v = c.month; break;
        case 'd': v = c.day; break;
        case 'H': v = c.hour; break;
        case 'm': v = c.minute; break;
        case 's': v = c.second; break;
        case 'f': v = c.subTicks; break;
      }
      Pad(out, v, width);
      i += token.size();
      matched = true;
      break;
    }
    // Incomplete tokens, such as a single "M" or "fff", are copied as literals too.
    if (!matched) out.push_back(pattern[i++]);
  }
  return out;
}

std::optional<int64_t> ParseDate(std::string_view text, std::string_view pattern) {
  // Fields that the pattern does not mention keep these values, so a time-only pattern yields a
  // time on 0001-01-01.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  size_t at = 0;
  for (size_t i = 0; i < pattern.size();) {
    bool matched = false;
    for (auto [token, width] : kDateTokens) {
      if (pattern.substr(i, token.size()) != token) continue;
      // Fields have a fixed width with no leniency: "1/02/2024" fails against "MM/dd/yyyy" because
      // the month's second character is not a digit.
      if (at + static_cast<size_t>(width) > text.size()) return std::nullopt;
      int64_t v = 0;
      for (int k = 0; k < width; ++k) {
        char ch = text[at + static_cast<size_t>(k)];
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
      }
      switch (token[0]) {
        case 'y': year = static_cast<int>(v); break;
        case 'M': month = static_cast<int>(v); break;
        case 'd': day = static_cast<int>(v); break;
        case 'H': hour = static_cast<int>(v); break;
        case 'm': minute = static_cast<int>(v); break;
        case 's': second = static_cast<int>(v); break;
        case 'f': fraction = v; break;
      }
      at += static_cast<size_t>(width);
      i += token.size();
      matched = true;
      break;
    }
    if (!matched) {
      if (at >= text.size() || text[at] != pattern[i]) return std::nullopt;
      ++at;
      ++i;
    }
  }
  if (at != text.size()) return std::nullopt;
  // The month range is tested before DaysInMonth uses it as an index, so the order matters. Digits
  // alone cannot give negative values, hence no lower bounds for the time. 2023-02-29 is rejected
  // here.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  // The fraction always has seven digits, so it already counts ticks: "0500000" is 500,000 ticks,
  // or 0.05 s.
  return TicksFromCivil(year, month, day, hour, minute, second) + fraction;
}

std::string FormatDateTimeDefault(int64_t ticks) { return FormatDate(ticks, "MM/dd/yyyy HH:mm:ss"); }

std::string FormatTimeOfDay(int64_t ticks) {
  int64_t rest = ticks % kTicksPerDay;
  // The remainder keeps the sign of ticks. One second before the epoch leaves -10,000,000 and
  // becomes 23:59:59.
  if (rest < 0) rest += kTicksPerDay;
  return FormatDate(rest, rest % kTicksPerSecond == 0 ? "HH:mm:ss" : "HH:mm:ss.fffffff");
}

std::optional<double> ParseDouble(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // The sign is taken off here because from_chars rejects a plus, and put back at the end, so
    // "-0" still yields negative zero.
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only the plain decimal grammar: from_chars alone would also take "inf", "nan" and hex forms.
  size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++intDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fracDigits;
  }
  // One digit on either side of the dot is enough: "5." and ".5" pass, a lone "." does not.
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Also refuses values outside the range of double, such as "1e999", instead of returning
  // infinity.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace engine
