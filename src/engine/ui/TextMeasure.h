// Reproducible text measurement for layout. Each code point advances by the font's own advance when
// its table holds it, else by 0.5 x size (1.0 x size for East Asian wide and full-width code points);
// a line is 1.2 x size x line spacing high. Sizes are in pixels: the font size is multiplied by the
// scale factor, so callers divide by their pixels per unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/MathTypes.h"

namespace engine {

class Font;

// Integer values are what scripts pass; keep the order.
enum class TextAnchor : int {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrap : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrap : int { Truncate = 0, Overflow = 1 };

struct TextSettings {
  std::shared_ptr<Font> font;
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = false;
  float scaleFactor = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  Vector2 generationExtents;
  bool generateOutOfBounds = false;
};

class TextMeasure {
 public:
  // Width of the widest line and height of all lines, in pixels. A zero extent is unbounded; with
  // wrapping on and a bounded width, lines break at spaces, a word wider than the line at a code
  // point; "\n" always breaks. Without generateOutOfBounds, truncating vertical overflow and a
  // bounded height keep only the lines that fit.
  static Vector2 Preferred(std::string_view text, const TextSettings& settings, Vector2 extents,
                           bool generateOutOfBounds);
  // The lines as laid out (markup removed when rich text is on).
  static std::vector<std::string> Lines(std::string_view text, const TextSettings& settings, Vector2 extents);
  static float LineHeight(const TextSettings& settings);
  static float Advance(uint32_t codePoint, const TextSettings& settings);
  static bool IsWide(uint32_t codePoint);
  // The text without the markup tags that rich text reads.
  static std::string StripMarkup(std::string_view text);
  static std::vector<uint32_t> DecodeUtf8(std::string_view text);
};

}  // namespace engine
