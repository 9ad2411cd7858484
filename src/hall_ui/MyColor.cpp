#include "hall_ui/MyColor.h"

#include <cmath>
#include <cstdio>

namespace bingo {

namespace {

// The product in single precision, as the colour's own arithmetic gives it; halves round to even,
// whatever rounding mode the process runs in.
uint32_t Channel(float value) {
  double x = static_cast<double>(value * 255.0f);
  double nearest = std::floor(x + 0.5);
  if (nearest - x == 0.5 && std::fmod(nearest, 2.0) != 0) nearest -= 1;
  return static_cast<uint32_t>(static_cast<int64_t>(nearest));
}

}  // namespace

int32_t MyColor::ColorToInt(engine::Color c) {
  uint32_t packed = (Channel(c.r) << 24) | (Channel(c.g) << 16) | (Channel(c.b) << 8) | Channel(c.a);
  return static_cast<int32_t>(packed);
}

std::string MyColor::DecimalToHex(int32_t num) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(static_cast<uint32_t>(num) & 0xFFFFFFu));
  return text;
}

std::string MyColor::EncodeColor(engine::Color c) {
  return DecimalToHex(static_cast<int32_t>(static_cast<uint32_t>(ColorToInt(c)) >> 8));
}

}  // namespace bingo
