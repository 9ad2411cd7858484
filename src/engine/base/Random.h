// Random numbers for the game (seedable, so a test or a replay can fix the draw) and GUIDs. GUIDs
// become device and guest account ids, so by default they come from the system's entropy and never
// from the game's seed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Random {
 public:
  // Seeded from system entropy at start; SetSeed makes every later draw repeatable.
  static void SetSeed(uint64_t seed);
  // In [0, 1].
  static float Value();
  // In [min, max); min when max <= min.
  static int Range(int min, int max);
  // In [min, max] (the bounds swapped when given in the wrong order).
  static float Range(float min, float max);
  static uint64_t Next();
};

class Guid {
 public:
  // A random (version 4) GUID in its 36-character text form: 32 lowercase hex digits, hyphens after
  // the 8th, 12th, 16th and 20th.
  static std::string New();
  static bool IsValid(std::string_view text);
  // Makes New repeatable (tests); UseEntropy returns to the system's entropy.
  static void SetSeed(uint64_t seed);
  static void UseEntropy();
};

}  // namespace engine
