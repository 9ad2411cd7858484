// A time span as the scripts see it: 100-ns ticks, negative for a span that lies in the past. Its
// parts (Days, Hours, Minutes, Seconds, Milliseconds) carry the span's sign.
#pragma once

#include <chrono>
#include <cstdint>

namespace bingo {

struct TimeSpan {
  int64_t Ticks = 0;

  static TimeSpan From(std::chrono::system_clock::duration d) {
    return TimeSpan{std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(d).count()};
  }
};

}  // namespace bingo
