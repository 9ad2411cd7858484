// Culture-invariant composite formatting in the placeholder style the game's texts are written in
// ("x{0}", "{0:N1}%", "{0:D2}"), plus the duration and date forms. Rounding always works on the exact
// decimal value of the binary number, half away from zero, so results never depend on the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using FormatArg = std::variant<int32_t, int64_t, float, double, std::string, bool>;

// One value formatted with a specifier: "" (general), "N<k>", "D<k>", "F<k>" or a zero pattern
// such as "00" or "0.00".
std::string FormatValue(const FormatArg& value, std::string_view format);

// Composite formatting: "{index[:format]}", with "{{" and "}}" as literal braces.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <typename T>
FormatArg ToFormatArg(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    return value;
  } else if constexpr (std::is_integral_v<D>) {
    if constexpr (std::is_signed_v<D> && sizeof(D) <= 4) return static_cast<int32_t>(value);
    else return static_cast<int64_t>(value);
  } else if constexpr (std::is_same_v<D, float>) {
    return value;
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<double>(value);
  } else {
    return std::string(std::string_view(value));
  }
}

template <typename... A>
std::string Format(std::string_view pattern, A&&... args) {
  std::vector<FormatArg> list;
  list.reserve(sizeof...(A));
  (list.push_back(ToFormatArg(std::forward<A>(args))), ...);
  return FormatArgs(pattern, list);
}

// The constant duration form "[-][d.]hh:mm:ss[.fffffff]" (seconds rounded to 100 ns).
std::string FormatDuration(double seconds);

// Dates are ticks: 100-nanosecond units since 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar. Patterns use yyyy, MM, dd, HH, mm, ss and fffffff; other characters are literals.
std::string FormatDate(int64_t ticks, std::string_view pattern);
std::optional<int64_t> ParseDate(std::string_view text, std::string_view pattern);
// "MM/dd/yyyy HH:mm:ss", the invariant default text of a date and time.
std::string FormatDateTimeDefault(int64_t ticks);
// The time of day "HH:mm:ss", with ".fffffff" when the ticks are not whole seconds.
std::string FormatTimeOfDay(int64_t ticks);

int64_t TicksFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Invariant decimal text: optional blanks, sign, digits with "." and an exponent. No locale, no hex,
// no "inf"/"nan".
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
