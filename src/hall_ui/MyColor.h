// Colour helpers the scripts call: a colour packed into one integer and its hexadecimal text.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/MathTypes.h"

namespace bingo {

class MyColor {
 public:
  // Each channel times 255 rounded to the nearest integer (halves to even), red in the top byte and
  // alpha in the lowest, as a 32-bit two's-complement value.
  static int32_t ColorToInt(engine::Color color);
  // The low 24 bits as six upper-case hexadecimal digits.
  static std::string DecimalToHex(int32_t num);
  // Red, green and blue as six hexadecimal digits.
  static std::string EncodeColor(engine::Color color);
};

}  // namespace bingo
