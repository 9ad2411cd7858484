// Resource and pack version texts: two to four dot-separated parts, each a decimal integer from 0 to
// 2147483647. Ordering compares part by part; a part that is absent counts lower than any present
// part, so 1.2 < 1.2.0 and 1.2.9 < 1.10.0. The start-up compare and the pack checks share it.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bingo {

class VersionText {
 public:
  static constexpr int kMinParts = 2;
  static constexpr int kMaxParts = 4;

  // Exactly the form above: no sign, no spaces, no empty part. Nothing otherwise.
  static std::optional<VersionText> Parse(std::string_view text);
  // Text as read from a file: surrounding whitespace (spaces, tabs, CR, LF) goes first.
  static std::optional<VersionText> ParseTrimmed(std::string_view text);
  static std::string_view Trim(std::string_view text);

  int PartCount() const { return count_; }
  // The part at i (0-based); -1 when absent.
  int64_t Part(int i) const { return i < count_ ? parts_[static_cast<size_t>(i)] : -1; }
  // The parts joined by "." (leading zeros dropped: "01.2" reads back as "1.2").
  std::string Text() const;

  std::strong_ordering operator<=>(const VersionText& other) const;
  bool operator==(const VersionText& other) const { return (*this <=> other) == 0; }

 private:
  std::array<int32_t, kMaxParts> parts_{};
  int count_ = 0;
};

}  // namespace bingo
