// Builds a font's character table from a bitmap-font description (an XML text: the atlas size in
// "font/common" and one element per glyph in "font/chars"), once, when the component is created. The
// table replaces the one of the font built from the asset, so every text of that asset uses it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Font.h"

namespace engine {
class FontAsset;
class TextAsset;
}  // namespace engine

namespace bingo {

class CustomFontImportor : public engine::Component {
 public:
  std::shared_ptr<engine::FontAsset> font;
  std::shared_ptr<engine::TextAsset> textAsset;

  void OnCreate() override;

  // The table the description gives, or nothing with the reason (element and attribute) in *error.
  static std::optional<std::vector<engine::CharacterInfo>> Parse(std::string_view xml, std::string* error);

  static void Register();
  // Lets go of the fonts held for their assets.
  static void ResetForTests();
};

}  // namespace bingo
