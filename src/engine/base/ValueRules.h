// Strict, locale-free value rules shared by the table loaders and the packet codec's number lists.
// Cells and wire texts come from files and peers of other builds, so the accepted forms are fixed
// here once: nothing depends on the process locale or on what a library call happens to tolerate.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// U+0009 to U+000D and U+0020.
constexpr bool IsValueSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimValueSpace(std::string_view text);

// Blanks, an optional sign, ASCII digits, blanks; anything else or a value outside i32 is nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Blanks, optional sign, digits with an optional "." (not both sides empty), an optional exponent,
// blanks; correctly rounded to the nearest f32. No inf, nan or hex; overflow of f32 is nullopt.
std::optional<float> ParseFloat32(std::string_view text);

// An integer cell stored as a float.
std::optional<float> ParseInt32AsFloat(std::string_view text);

// A decimal cut toward zero to an integer; nullopt when the cut value lies outside i32.
std::optional<std::int32_t> ParseFloat32Truncated(std::string_view text);

// Splits on one character and keeps every empty piece: "" gives {""}, "a#" gives {"a", ""}.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator);

// 32-bit two's complement arithmetic: results wrap, never undefined behaviour.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace engine
