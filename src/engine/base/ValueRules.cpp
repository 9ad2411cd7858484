#include "engine/base/ValueRules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TrimValueSpace(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsValueSpace(text[begin])) ++begin;
  while (end > begin && IsValueSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::string_view t = TrimValueSpace(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (!IsDigit(c)) return std::nullopt;
  // Accumulate in 64 bits with an early stop so that a long run of digits cannot overflow.
  std::int64_t value = 0;
  for (char c : t) {
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<float> ParseFloat32(std::string_view text) {
  std::string_view t = TrimValueSpace(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // Validate the grammar ourselves: from_chars would also take "inf", "nan" and other forms.
  size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++intDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;

  // The sign is ours: from_chars refuses a leading '+'.
  float value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow: a magnitude below the smallest f32 rounds to zero, as any
    // correctly rounded parse does; only a magnitude beyond the largest f32 is refused.
    double wide = 0;
    auto [p2, ec2] = std::from_chars(t.data(), t.data() + t.size(), wide, std::chars_format::general);
    if (ec2 == std::errc() && std::isfinite(wide) && wide < 1.0) {
      value = static_cast<float>(wide);
    } else if (ec2 == std::errc::result_out_of_range) {
      // Beyond double either way: the mantissa digits decide whether it was huge or tiny.
      size_t e = t.find_first_of("eE");
      if (e == std::string_view::npos || t[e + 1] != '-') return std::nullopt;
      value = 0;
    } else {
      return std::nullopt;
    }
    ptr = t.data() + t.size();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  if (ptr != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> ParseInt32AsFloat(std::string_view text) {
  auto v = ParseInt32(text);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<std::int32_t> ParseFloat32Truncated(std::string_view text) {
  auto v = ParseFloat32(text);
  if (!v) return std::nullopt;
  float cut = std::trunc(*v);
  // 2^31 is exact in f32; every f32 below it in magnitude converts without undefined behaviour.
  if (cut >= 2147483648.0f || cut < -2147483648.0f) return std::nullopt;
  return static_cast<std::int32_t>(cut);
}

std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace engine
