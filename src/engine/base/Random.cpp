/*
 * Draws game numbers and GUIDs from two separate generators, each a function-local static behind
 * its own mutex. Value and both Range overloads go through Next, so one seed fixes the whole
 * sequence as long as the calls come in the same order. New takes its bytes from OpenSSL unless
 * Guid::SetSeed has installed a generator, and UseEntropy removes that generator again.
 */
#include "engine/base/Random.h"

#include <openssl/rand.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

namespace engine {
namespace {

uint64_t EntropySeed() {
  uint64_t seed = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1) {
    std::random_device device;
    seed = (uint64_t(device()) << 32) ^ device();
  }
  return seed;
}

struct GameRandom {
  std::mutex mutex;
  std::mt19937_64 engine{EntropySeed()};
};

GameRandom& Game() {
  static GameRandom state;
  return state;
}

struct GuidSource {
  std::mutex mutex;
  std::optional<std::mt19937_64> seeded;
};

GuidSource& Guids() {
  static GuidSource state;
  return state;
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
  GameRandom& r = Game();
  std::lock_guard lock(r.mutex);
  r.engine.seed(seed);
}

uint64_t Random::Next() {
  GameRandom& r = Game();
  std::lock_guard lock(r.mutex);
  return r.engine();
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both ends exactly.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because the full int range gives 4294967295, which does not fit an int.
  uint64_t span = static_cast<uint64_t>(int64_t(max) - int64_t(min));
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw = 0;
  // With a span of 10 the limit is 18446744073709551610, a multiple of 10; the few draws at or
  // above it are thrown away, so one call can consume more than one Next.
  do draw = Next();
  while (draw >= limit);
  return static_cast<int>(int64_t(min) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  float value = min + (max - min) * Value();
  // Rounding in the scaled sum can land just above max.
  return value > max ? max : value;
}

std::string Guid::New() {
  unsigned char bytes[16];
  {
    GuidSource& g = Guids();
    std::lock_guard lock(g.mutex);
    if (g.seeded) {
      for (int i = 0; i < 16; i += 8) {
        uint64_t word = (*g.seeded)();
        // Low byte first by shifting, so a seeded GUID does not depend on the machine's byte
        // order.
        for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
      }
    } else if (RAND_bytes(bytes, sizeof bytes) != 1) {
      std::random_device device;
      for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    }
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Counts bytes, not characters: two digits for each puts the hyphens at offsets 8, 13, 18 and
    // 23, where IsValid expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0f]);
  }
  return text;
}

// Checks the shape only: upper case passes, and so does any version or variant.
bool Guid::IsValid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

void Guid::SetSeed(uint64_t seed) {
  GuidSource& g = Guids();
  std::lock_guard lock(g.mutex);
  g.seeded.emplace(seed);
}

void Guid::UseEntropy() {
  GuidSource& g = Guids();
  std::lock_guard lock(g.mutex);
  g.seeded.reset();
}

}  // namespace engine
