// The one random source of the offer pickers, so that tests can seed the draws.
#pragma once

#include <cstdint>

namespace bingo {

class TableRandom {
 public:
  // Uniform in [low, high], both inclusive.
  static std::int32_t Range(std::int32_t low, std::int32_t high);
  static void Seed(std::uint32_t seed);
};

}  // namespace bingo
