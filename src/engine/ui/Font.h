// A font: a name, a nominal size, a line height and a character table. The table of a bitmap font is
// replaced whole by its importer; a default font has none, and text measurement then uses the
// fixed advances of TextMeasure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/base/MathTypes.h"

namespace engine {

struct CharacterInfo {
  int index = 0;  // the code point
  Rect uv;
  Vector2 uvBottomLeft, uvBottomRight, uvTopLeft, uvTopRight;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  int advance = 0;
  int glyphWidth = 0, glyphHeight = 0;
};

class Font {
 public:
  Font() = default;
  Font(std::string name, int size) : name(std::move(name)), fontSize(size) {}

  // {"name", "size", "lineHeight", "characters": [{"index", "uv": [x, y, w, h], "minX", "maxX",
  // "minY", "maxY", "advance", "glyphWidth", "glyphHeight"}]}. A description that is not JSON (or
  // has no table) gives a font without a character table.
  static std::shared_ptr<Font> FromAsset(const FontAsset& asset);
  // The font built from the asset, kept per asset so every text of one asset shares it.
  static std::shared_ptr<Font> ForAsset(const std::shared_ptr<FontAsset>& asset);

  const std::vector<CharacterInfo>& CharacterTable() const { return table_; }
  void SetCharacterTable(std::vector<CharacterInfo> table);
  std::optional<CharacterInfo> Find(uint32_t codePoint) const;
  bool HasTable() const { return !table_.empty(); }

  std::string name = "Default";
  int fontSize = 0;
  float lineHeight = 0;
  std::weak_ptr<FontAsset> source;

 private:
  std::vector<CharacterInfo> table_;
};

}  // namespace engine
