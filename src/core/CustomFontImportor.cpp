/*
 * Turns a bitmap-font description into glyph records and installs them in a font. OnCreate hands
 * the text to Parse, which returns either a complete table or a reason, and only a complete one
 * reaches SetCharacterTable. The font is then kept in a static list beside a weak reference to its
 * asset, so it outlives the component. Register must have run before the registry can find the
 * type by name.
 */
#include "core/CustomFontImportor.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

namespace {

// A decimal integer with an optional sign and nothing else, within 32 bits.
std::optional<int32_t> StrictInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  // from_chars takes a minus sign itself, so without this check "--5" would pass and come out as
  // 5.
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits too long for 64 bits fail here; shorter ones are held to 32 bits below.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (negative) value = -value;
  // Tested after the sign is applied, so "-2147483648" is accepted and "2147483648" is not.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

struct Reader {
  std::string* error;

  // On failure out keeps its value and the reason goes to error, which may be null. The element
  // path is used only for that message.
  bool Int(const pugi::xml_node& node, const char* element, const char* attribute, int32_t& out) const {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
      if (error) *error = std::string(element) + ": attribute \"" + attribute + "\" is missing";
      return false;
    }
    auto value = StrictInt(a.value());
    if (!value) {
      if (error) *error = std::string(element) + ": attribute \"" + attribute + "\" is not a decimal integer: \"" + a.value() + "\"";
      return false;
    }
    out = *value;
    return true;
  }
};

// Sums of two attributes must still fit the table's integers.
bool Fits(int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// A function-local static, built on first use. The weak side does not keep an asset alive, so its
// expiry tells OnCreate which fonts to release.
std::vector<std::pair<std::weak_ptr<engine::FontAsset>, std::shared_ptr<engine::Font>>>& Imported() {
  static std::vector<std::pair<std::weak_ptr<engine::FontAsset>, std::shared_ptr<engine::Font>>> fonts;
  return fonts;
}

}  // namespace

std::optional<std::vector<engine::CharacterInfo>> CustomFontImportor::Parse(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    if (error) *error = std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " + parsed.description();
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "font") {
    if (error) *error = "font: the document element is not \"font\"";
    return std::nullopt;
  }
  Reader read{error};
  pugi::xml_node common = root.child("common");
  if (!common) {
    if (error) *error = "font/common: element is missing";
    return std::nullopt;
  }
  int32_t atlasW = 0, atlasH = 0;
  if (!read.Int(common, "font/common", "scaleW", atlasW) || !read.Int(common, "font/common", "scaleH", atlasH))
    return std::nullopt;
  // Both sizes are divisors for the texture coordinates below.
  if (atlasW <= 0 || atlasH <= 0) {
    if (error) *error = std::string("font/common: attribute \"") + (atlasW <= 0 ? "scaleW" : "scaleH") + "\" must be above 0";
    return std::nullopt;
  }
  pugi::xml_node chars = root.child("chars");
  if (!chars) {
    if (error) *error = "font/chars: element is missing";
    return std::nullopt;
  }

  const float W = static_cast<float>(atlasW);
  const float H = static_cast<float>(atlasH);
  std::vector<engine::CharacterInfo> table;
  int position = 0;
  for (pugi::xml_node glyph : chars.children()) {
    // Text between elements and comments carry no attributes.
    if (!glyph.first_attribute()) continue;
    // The index counts only elements that have attributes, so the first such one is [0] whatever
    // precedes it.
    const std::string element = "font/chars/" + std::string(glyph.name()) + "[" + std::to_string(position++) + "]";
    int32_t id = 0, x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    // One bad attribute rejects the whole description, including glyphs already read.
    if (!read.Int(glyph, element.c_str(), "id", id) || !read.Int(glyph, element.c_str(), "x", x) ||
        !read.Int(glyph, element.c_str(), "y", y) || !read.Int(glyph, element.c_str(), "width", w) ||
        !read.Int(glyph, element.c_str(), "height", h) || !read.Int(glyph, element.c_str(), "xoffset", xoffset) ||
        !read.Int(glyph, element.c_str(), "yoffset", yoffset) || !read.Int(glyph, element.c_str(), "xadvance", xadvance))
      return std::nullopt;
    // Worked out in 64 bits, since two 32-bit values can overflow when added. Negation alone can
    // do it too: a yoffset of -2147483648 gives a maxY one above the int limit.
    const int64_t maxX = int64_t{xoffset} + w;
    const int64_t minY = -int64_t{yoffset} - h;
    const int64_t maxY = -int64_t{yoffset};
    if (!Fits(maxX) || !Fits(minY) || !Fits(maxY)) {
      if (error) *error = element + ": offsets and size exceed the table's range";
      return std::nullopt;
    }
    engine::CharacterInfo info;
    info.index = id;
    const float left = static_cast<float>(x) / W;
    // y is measured down from the atlas top, but texture coordinates run up from the bottom. With
    // H 256, y 16 and height 32, bottom is 208 / 256 = 0.8125 and top is 0.9375.
    const float bottom = (H - static_cast<float>(y) - static_cast<float>(h)) / H;
    const float width = static_cast<float>(w) / W;
    const float height = static_cast<float>(h) / H;
    info.uv = engine::Rect(left, bottom, width, height);
    const float right = left + width;
    const float top = bottom + height;
    info.uvBottomLeft = {left, bottom};
    info.uvBottomRight = {right, bottom};
    info.uvTopLeft = {left, top};
    info.uvTopRight = {right, top};
    info.minX = xoffset;
    info.maxX = static_cast<int>(maxX);
    // yoffset also points down, so the signs flip: yoffset 4 and height 20 give minY -24 and maxY
    // -4.
    info.minY = static_cast<int>(minY);
    info.maxY = static_cast<int>(maxY);
    info.advance = xadvance;
    info.glyphWidth = w;
    info.glyphHeight = h;
    table.push_back(info);
  }
  // A "chars" element without glyphs gives an empty table, which counts as success and not as an
  // error.
  return table;
}

void CustomFontImportor::OnCreate() {
  if (!font || !textAsset) {
    engine::Log::Error("请设置font和textAsset.");
    return;
  }
  std::string error;
  auto table = Parse(textAsset->text, &error);
  if (!table) {
    // The font keeps the table it had.
    engine::Log::Error("CustomFontImportor " + textAsset->name + ": " + error);
    return;
  }
  std::shared_ptr<engine::Font> built = engine::Font::ForAsset(font);
  built->SetCharacterTable(std::move(*table));
  // The engine keeps a font only while something holds it: a text made later, after this component
  // has gone, must still find the imported table, so the font is held as long as its asset lives.
  std::erase_if(Imported(), [](const auto& entry) { return entry.first.expired(); });
  // Several components may import into one font; it is listed once.
  bool held = false;
  for (const auto& entry : Imported()) held = held || entry.second == built;
  if (!held) Imported().emplace_back(font, built);
  engine::Log::Info("生成成功.");
}

void CustomFontImportor::ResetForTests() { Imported().clear(); }

void CustomFontImportor::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call leaves the existing registration alone.
  if (registry.Find("CustomFontImportor")) return;
  registry.Register<CustomFontImportor>("CustomFontImportor", "Component")
      .Field("font", &CustomFontImportor::font)
      .Field("textAsset", &CustomFontImportor::textAsset);
}

}  // namespace bingo
