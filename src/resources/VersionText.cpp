/*
 * Turns dotted version text into stored integers and back, and orders two versions part by part.
 * ParseTrimmed strips the ends and hands the rest to Parse, which gives up at the first flaw; Text
 * and the comparison work from the stored parts alone.
 */
#include "resources/VersionText.h"

#include <limits>

namespace bingo {

std::string_view VersionText::Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<VersionText> VersionText::Parse(std::string_view text) {
  VersionText v;
  size_t start = 0;
  while (true) {
    // Tested before the write, so a fifth part is refused instead of running past the array.
    if (v.count_ == kMaxParts) return std::nullopt;
    const size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches "1..2" and also "1.2.", where start equals the text length and substr yields an
    // empty part.
    if (part.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      // Checked after each digit, so value peaks at 21474836479 and the 64-bit sum cannot
      // overflow, however long the part is.
      if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    v.parts_[static_cast<size_t>(v.count_++)] = static_cast<int32_t>(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (v.count_ < kMinParts) return std::nullopt;
  return v;
}

std::optional<VersionText> VersionText::ParseTrimmed(std::string_view text) { return Parse(Trim(text)); }

std::string VersionText::Text() const {
  std::string out;
  for (int i = 0; i < count_; ++i) {
    if (i) out += '.';
    out += std::to_string(parts_[static_cast<size_t>(i)]);
  }
  return out;
}

std::strong_ordering VersionText::operator<=>(const VersionText& other) const {
  for (int i = 0; i < kMaxParts; ++i) {
    if (auto c = Part(i) <=> other.Part(i); c != 0) return c;
  }
  return std::strong_ordering::equal;
}

}  // namespace bingo
