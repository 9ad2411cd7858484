// Asset data types shared by the built-in resources and the bundles. Assets are shared-owned: a store
// (a bundle, the built-in resources) hands out shared pointers, so closing the store never frees an
// asset somebody still holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/MathTypes.h"

namespace engine {

// The values are fixed: scripts pass them as plain integers.
enum class AssetKind : int {
  Template = 0,
  Scene = 1,
  Sprite = 2,
  Texture = 3,
  Audio = 4,
  Text = 5,
  Material = 6,
  Animation = 7,
  Font = 8,
  Manifest = 9,
};
inline constexpr std::size_t kAssetKindCount = 10;

// The kind's name in index files: "template", "scene", "sprite", "texture", "audio", "text",
// "material", "animation", "font", "manifest".
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);
// A script's integer; nullopt outside the enumeration.
std::optional<AssetKind> AssetKindFromInt(long long value);

class Asset {
 public:
  virtual ~Asset() = default;
  virtual AssetKind Kind() const = 0;
  // An independent copy; null for kinds that are never copied (templates, scenes, manifests).
  virtual std::shared_ptr<Asset> Duplicate() const { return nullptr; }

  std::string name;
};

// Where assets come from by name and kind: a bundle or the built-in resources. Templates keep a weak
// link to their source so that their asset references resolve in the same store first.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Null when the store has no asset of that name and kind.
  virtual std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind) = 0;
};

// RGBA8 pixels, or none. Rows are stored from the top of the picture down (the order of the image
// files); pixel coordinates count y from the bottom, as texture coordinates do.
class Texture : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Texture;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<Texture>(*this); }

  // A texture of transparent black pixels.
  static std::shared_ptr<Texture> Create(int width, int height, bool mipChain = false);

  bool HasPixels() const;
  // Coordinates outside the texture clamp to its edge; a texture without pixels reads clear.
  Color GetPixel(int x, int y) const;
  // Channels clamp to 0..1; writes outside the texture are ignored.
  void SetPixel(int x, int y, Color color);
  // Marks the pixel changes as taken; counts the calls so that tests can see them.
  void Apply() { ++applyCount; }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool mipChain = false;
  int anisoLevel = 1;
  int applyCount = 0;
};

// A picture: a rectangle of a texture, or just a size when it has no pixels.
class Sprite : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;
  static constexpr float kPixelsPerUnit = 100;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<Sprite>(*this); }

  // Null (and logged) when the rectangle does not lie inside the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kPixelsPerUnit);
  static std::shared_ptr<Sprite> CreateSized(std::string name, float width, float height,
                                             Vector2 pivot = {0.5f, 0.5f});

  // The UI's native size: the rectangle's size in pixels.
  Vector2 NativeSize() const { return rect.size(); }

  std::shared_ptr<Texture> texture;  // shared with the other sprites of the same texture
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = kPixelsPerUnit;
};

class AudioClip : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Audio;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<AudioClip>(*this); }

  // A clip from a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes, std::string* error = nullptr);

  float length = 0;  // seconds
  int channels = 1;
  int frequency = 44100;
  std::vector<float> samples;  // interleaved, -1..1; empty for a clip without data
};

// A text file's bytes, and its text (without a UTF-8 byte order mark).
class TextAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  TextAsset() = default;
  TextAsset(std::string name, std::string bytes);
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<TextAsset>(*this); }

  std::string bytes;
  std::string text;
};

class Material : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Material;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<Material>(*this); }

  float GetFloat(std::string_view key, float fallback = 0) const;
  Vector4 GetVector(std::string_view key, Vector4 fallback = {}) const;

  std::string shader;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Vector4, std::less<>> vectors;
};

// An animation controller's description as written in its file; the animation player reads it.
class AnimationControllerAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Animation;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<AnimationControllerAsset>(*this); }

  nlohmann::json data;
};

// A font's description text (and its parsed form when the text is JSON); the text widgets read it.
class FontAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;
  AssetKind Kind() const override { return kKind; }
  std::shared_ptr<Asset> Duplicate() const override { return std::make_shared<FontAsset>(*this); }

  std::string description;
  nlohmann::json data;
};

class TemplateAsset;
class SceneAsset;
class BundleManifest;

// The kind an asset class is stored under, for the typed loads.
template <class T>
struct AssetKindOf {
  static constexpr AssetKind value = T::kKind;
};
template <>
struct AssetKindOf<TemplateAsset> {
  static constexpr AssetKind value = AssetKind::Template;
};
template <>
struct AssetKindOf<SceneAsset> {
  static constexpr AssetKind value = AssetKind::Scene;
};
template <>
struct AssetKindOf<BundleManifest> {
  static constexpr AssetKind value = AssetKind::Manifest;
};

// Typed load from any source: null when the source has no such asset.
template <class T>
std::shared_ptr<T> LoadFrom(AssetSource& source, std::string_view name) {
  return std::dynamic_pointer_cast<T>(source.LoadAsset(name, AssetKindOf<T>::value));
}

// An independent copy of the asset (an audio channel's own clip, an edited texture); null for null and
// for kinds that are never copied.
template <class T>
std::shared_ptr<T> CloneAsset(const std::shared_ptr<T>& asset) {
  if (!asset) return nullptr;
  return std::dynamic_pointer_cast<T>(asset->Duplicate());
}

}  // namespace engine
