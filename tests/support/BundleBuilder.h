// Bundles and built-in resource folders for tests, made with the real BundleWriter, plus the small
// pictures and sounds they hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/scene/Bundle.h"
#include "engine/base/MathTypes.h"

namespace testsupport {

// A PNG of the size whose pixel (x, y), counted from the top-left, is (x * 16, y * 16, 128, 255) modulo
// 256: every pixel differs, so a swapped row or channel shows.
std::string PatternPng(int width, int height);
std::string PatternJpeg(int width, int height, int quality = 90);
// 16-bit PCM of a quiet saw tooth.
std::string PcmWav(double seconds, int frequency = 8000, int channels = 1);

class BundleBuilder : public engine::BundleWriter {
 public:
  explicit BundleBuilder(std::string bundleName) : BundleWriter(std::move(bundleName)) {}

  // The writer's calls, returning the builder so that a chain can end in WriteTo.
  template <class... A>
  BundleBuilder& AddDependency(A&&... a) { return Chain(BundleWriter::AddDependency(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddAsset(A&&... a) { return Chain(BundleWriter::AddAsset(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddFile(A&&... a) { return Chain(BundleWriter::AddFile(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddTemplate(A&&... a) { return Chain(BundleWriter::AddTemplate(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddScene(A&&... a) { return Chain(BundleWriter::AddScene(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddSprite(A&&... a) { return Chain(BundleWriter::AddSprite(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddSpriteSize(A&&... a) { return Chain(BundleWriter::AddSpriteSize(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddAudio(A&&... a) { return Chain(BundleWriter::AddAudio(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddText(A&&... a) { return Chain(BundleWriter::AddText(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddMaterial(A&&... a) { return Chain(BundleWriter::AddMaterial(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddAnimation(A&&... a) { return Chain(BundleWriter::AddAnimation(std::forward<A>(a)...)); }
  template <class... A>
  BundleBuilder& AddFont(A&&... a) { return Chain(BundleWriter::AddFont(std::forward<A>(a)...)); }

  // A sprite with pattern pixels of the given size.
  BundleBuilder& PictureSprite(std::string name, int width, int height, engine::Vector2 pivot = {0.5f, 0.5f});
  BundleBuilder& Clip(std::string name, double seconds, int frequency = 8000);

  // Fail the running test when the bundle cannot be made.
  std::string Bytes() const;
  std::filesystem::path WriteTo(const std::filesystem::path& path) const;
  // The same content unpacked into a folder (index.json plus files): the built-in resources layout.
  void WriteFolder(const std::filesystem::path& folder) const;

 private:
  BundleBuilder& Chain(engine::BundleWriter&) { return *this; }
};

}  // namespace testsupport
