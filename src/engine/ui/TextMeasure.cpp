/*
 * Measures text by laying it out into lines of code points and adding up advances. LayOut is the
 * shared core: it strips markup if asked, decodes UTF-8, then breaks lines, and both Lines and
 * Preferred read its result, so the size agrees with the lines returned. No state is kept between
 * calls.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

namespace {

// Takes the text between the angle brackets. "b", "/b" and "color=red" count as tags; "color=" has
// no value, "/color=red" is a closing tag with one, and "bold" only starts like "b", so these
// three stay as text.
bool IsTagName(std::string_view inner) {
  for (std::string_view name : {"color", "b", "i", "size"}) {
    std::string_view s = inner;
    if (!s.empty() && s[0] == '/') s.remove_prefix(1);
    if (s.substr(0, name.size()) != name) continue;
    std::string_view rest = s.substr(name.size());
    if (rest.empty()) return true;
    if (rest[0] == '=' && inner[0] != '/' && rest.size() > 1) return true;
  }
  return false;
}

// Inverse of DecodeUtf8 for one code point: the lead byte carries the length and top bits, each
// following byte six more bits. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct LaidLine {
  std::vector<uint32_t> cps;
  float width = 0;
};

std::vector<LaidLine> LayOut(std::string_view text, const TextSettings& s, Vector2 extents) {
  std::string plain = s.richText ? TextMeasure::StripMarkup(text) : std::string(text);
  std::vector<uint32_t> cps = TextMeasure::DecodeUtf8(plain);
  const bool wrap = s.horizontalOverflow == HorizontalWrap::Wrap && extents.x > 0;
  const float limit = extents.x;
  // Starts with one line, so empty text still has the height of a line.
  std::vector<LaidLine> lines(1);
  size_t i = 0;
  while (i < cps.size()) {
    uint32_t c = cps[i];
    if (c == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (!wrap) {
      lines.back().cps.push_back(c);
      lines.back().width += TextMeasure::Advance(c, s);
      ++i;
      continue;
    }
    if (c == ' ') {
      // A space that would overflow ends the line and is not carried to the next.
      float w = TextMeasure::Advance(c, s);
      if (lines.back().width + w > limit && !lines.back().cps.empty()) {
        lines.emplace_back();
      } else {
        lines.back().cps.push_back(c);
        lines.back().width += w;
      }
      ++i;
      continue;
    }
    // Measures the whole word before placing it. With 7-pixel letters and a limit of 30, "ab cde"
    // needs 42, so "cde" (21) moves to a second line and "ab" is left at 14.
    size_t end = i;
    float wordWidth = 0;
    while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') wordWidth += TextMeasure::Advance(cps[end++], s);
    LaidLine& line = lines.back();
    if (line.width + wordWidth <= limit) {
      for (size_t k = i; k < end; ++k) line.cps.push_back(cps[k]);
      line.width += wordWidth;
      i = end;
      continue;
    }
    if (!line.cps.empty() && wordWidth <= limit) {
      // Trailing spaces do not count at a break.
      while (!line.cps.empty() && line.cps.back() == ' ') {
        line.width -= TextMeasure::Advance(' ', s);
        line.cps.pop_back();
      }
      // i stays at the word's start, so the next pass places it on the new, empty line, where it
      // is known to fit. The reference "line" must not be used after this, as growing the vector
      // can move its elements.
      lines.emplace_back();
      continue;
    }
    // A word wider than a whole line breaks at a code point.
    for (size_t k = i; k < end; ++k) {
      float w = TextMeasure::Advance(cps[k], s);
      // The word first fills the room left on the current line. The empty check gives each line at
      // least one code point, even when the limit is narrower than a single character.
      if (lines.back().width + w > limit && !lines.back().cps.empty()) lines.emplace_back();
      lines.back().cps.push_back(cps[k]);
      lines.back().width += w;
    }
    i = end;
  }
  // Sums the widths afresh from the code points kept, so that subtracting trailing spaces leaves
  // no rounding residue.
  for (auto& l : lines) {
    float w = 0;
    for (uint32_t c : l.cps) w += TextMeasure::Advance(c, s);
    l.width = w;
  }
  return lines;
}

}  // namespace

std::vector<uint32_t> TextMeasure::DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  // Each byte yields at most one code point, so this is enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end gives U+FFFD and skips one byte only, so
    // decoding picks up again at the next valid lead. A text ending in E4 B8 gives two replacement
    // characters.
    if (len == 0 || i + len > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string TextMeasure::StripMarkup(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      // An unknown tag or a lone "<" is kept as text, and scanning goes on right after that "<".
      // So "<<b>" becomes "<": the first bracket stays and the tag behind it is removed.
      if (close != std::string_view::npos && IsTagName(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool TextMeasure::IsWide(uint32_t c) {
  static constexpr std::pair<uint32_t, uint32_t> kRanges[] = {
      {0x1100, 0x115F},  {0x231A, 0x231B},  {0x2E80, 0x303E},  {0x3041, 0x33FF},  {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},  {0xA000, 0xA4CF},  {0xA960, 0xA97F},  {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
      {0xFE10, 0xFE19},  {0xFE30, 0xFE6F},  {0xFF00, 0xFF60},  {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
  // Both ends of a range are included.
  for (auto [lo, hi] : kRanges)
    if (c >= lo && c <= hi) return true;
  return false;
}

float TextMeasure::Advance(uint32_t c, const TextSettings& s) {
  const float size = static_cast<float>(s.fontSize) * s.scaleFactor;
  // An advance from the font's table is scaled by scaleFactor but not by fontSize. Only the
  // fallback uses the size: at 14 and scale 2, a wide character takes 28 pixels and others 14.
  if (s.font)
    if (auto info = s.font->Find(c)) return static_cast<float>(info->advance) * s.scaleFactor;
  return (IsWide(c) ? 1.0f : 0.5f) * size;
}

float TextMeasure::LineHeight(const TextSettings& s) {
  return 1.2f * static_cast<float>(s.fontSize) * s.scaleFactor * s.lineSpacing;
}

std::vector<std::string> TextMeasure::Lines(std::string_view text, const TextSettings& settings, Vector2 extents) {
  std::vector<std::string> out;
  for (const auto& l : LayOut(text, settings, extents)) {
    std::string s;
    for (uint32_t c : l.cps) AppendUtf8(s, c);
    out.push_back(std::move(s));
  }
  return out;
}

Vector2 TextMeasure::Preferred(std::string_view text, const TextSettings& settings, Vector2 extents,
                               bool generateOutOfBounds) {
  auto lines = LayOut(text, settings, extents);
  const float lineHeight = LineHeight(settings);
  size_t count = lines.size();
  // The small addend keeps a line when the height is an exact multiple but the division lands just
  // below it. At a line height of 16.8, a height of 40 keeps 2 lines; a height under one line
  // keeps none, and the result is then zero in both directions.
  if (!generateOutOfBounds && settings.verticalOverflow == VerticalWrap::Truncate && extents.y > 0 && lineHeight > 0)
    count = std::min(count, static_cast<size_t>(std::floor(extents.y / lineHeight + 1e-4f)));
  float width = 0;
  for (size_t i = 0; i < count; ++i) width = std::max(width, lines[i].width);
  return {width, static_cast<float>(count) * lineHeight};
}

}  // namespace engine
