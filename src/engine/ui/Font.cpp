/*
 * Builds fonts from JSON descriptions and shares one font per asset. ForAsset looks in a cache and
 * calls FromAsset on a miss; FromAsset reads each field leniently, so a missing or mistyped one
 * gets a default instead of failing the load. The cache holds weak references, so it keeps neither
 * assets nor fonts alive.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

Vector2 ReadPair(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  // Anything but exactly two numbers gives the default pair; one good number alone is not kept.
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return {};
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

int ReadInt(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  // Reading through double accepts fractions as well, cut toward zero: 7.9 becomes 7.
  return it != j.end() && it->is_number() ? static_cast<int>(it->get<double>()) : 0;
}

}  // namespace

std::shared_ptr<Font> Font::FromAsset(const FontAsset& asset) {
  // The asset's name stays in place when the description has no name of its own.
  auto font = std::make_shared<Font>(asset.name, 0);
  const nlohmann::json& j = asset.data;
  if (!j.is_object()) return font;
  if (auto it = j.find("name"); it != j.end() && it->is_string()) font->name = it->get<std::string>();
  font->fontSize = ReadInt(j, "size");
  if (auto it = j.find("lineHeight"); it != j.end() && it->is_number()) font->lineHeight = it->get<float>();
  auto chars = j.find("characters");
  if (chars == j.end() || !chars->is_array()) return font;
  std::vector<CharacterInfo> table;
  for (const auto& c : *chars) {
    // The index is the key Find looks for, so an entry without it is useless; other bad fields
    // only fall back to defaults.
    if (!c.is_object() || !c.contains("index") || !c["index"].is_number_integer()) {
      Log::Warning("font \"" + asset.name + "\": a character entry without an integer index is skipped");
      continue;
    }
    CharacterInfo info;
    info.index = c["index"].get<int>();
    if (auto uv = c.find("uv"); uv != c.end() && uv->is_array() && uv->size() == 4) {
      bool numbers = std::all_of(uv->begin(), uv->end(), [](const nlohmann::json& v) { return v.is_number(); });
      if (numbers)
        info.uv = {(*uv)[0].get<float>(), (*uv)[1].get<float>(), (*uv)[2].get<float>(), (*uv)[3].get<float>()};
    }
    // A corner given explicitly wins over the uv rect, even if malformed, when it becomes the
    // default pair. Otherwise corners come from the rect: uv [0.25, 0.5, 0.25, 0.125] gives bottom
    // left (0.25, 0.5) and top right (0.5, 0.625).
    info.uvBottomLeft = c.contains("uvBottomLeft") ? ReadPair(c, "uvBottomLeft") : info.uv.min();
    info.uvBottomRight = c.contains("uvBottomRight") ? ReadPair(c, "uvBottomRight") : Vector2{info.uv.xMax(), info.uv.yMin()};
    info.uvTopLeft = c.contains("uvTopLeft") ? ReadPair(c, "uvTopLeft") : Vector2{info.uv.xMin(), info.uv.yMax()};
    info.uvTopRight = c.contains("uvTopRight") ? ReadPair(c, "uvTopRight") : Vector2{info.uv.xMax(), info.uv.yMax()};
    info.minX = ReadInt(c, "minX");
    info.maxX = ReadInt(c, "maxX");
    info.minY = ReadInt(c, "minY");
    info.maxY = ReadInt(c, "maxY");
    info.advance = ReadInt(c, "advance");
    info.glyphWidth = ReadInt(c, "glyphWidth");
    info.glyphHeight = ReadInt(c, "glyphHeight");
    table.push_back(info);
  }
  font->SetCharacterTable(std::move(table));
  return font;
}

std::shared_ptr<Font> Font::ForAsset(const std::shared_ptr<FontAsset>& asset) {
  if (!asset) return nullptr;
  static std::map<const FontAsset*, std::pair<std::weak_ptr<FontAsset>, std::weak_ptr<Font>>> cache;
  auto& slot = cache[asset.get()];
  // Both checks matter: the font may have died while its asset lives on, and the slot may belong
  // to an earlier asset at the same address.
  if (auto f = slot.second.lock(); f && slot.first.lock() == asset) return f;
  auto font = FromAsset(*asset);
  font->source = asset;
  slot = {asset, font};
  // Drop entries whose assets are gone, so a reused address never returns a stale font.
  std::erase_if(cache, [](const auto& e) { return e.second.first.expired(); });
  return font;
}

void Font::SetCharacterTable(std::vector<CharacterInfo> table) { table_ = std::move(table); }

std::optional<CharacterInfo> Font::Find(uint32_t codePoint) const {
  // A linear scan in table order, so the first of several entries with one code point wins.
  for (const auto& c : table_)
    if (static_cast<uint32_t>(c.index) == codePoint) return c;
  return std::nullopt;
}

}  // namespace engine
