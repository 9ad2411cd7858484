#include "config/TableRandom.h"

#include <random>

namespace bingo {
namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

std::int32_t TableRandom::Range(std::int32_t low, std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(Engine());
}

void TableRandom::Seed(std::uint32_t seed) { Engine().seed(seed); }

}  // namespace bingo
