// Bundles and built-in resource folders for tests, made with the real BundleWriter, plus the small
// pictures and sounds they hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Bundle.h"
#include "engine/MathTypes.h"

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

  // A sprite with pattern pixels of the given size.
  BundleBuilder& PictureSprite(std::string name, int width, int height, engine::Vector2 pivot = {0.5f, 0.5f});
  BundleBuilder& Clip(std::string name, double seconds, int frequency = 8000);

  // Fail the running test when the bundle cannot be made.
  std::string Bytes() const;
  std::filesystem::path WriteTo(const std::filesystem::path& path) const;
  // The same content unpacked into a folder (index.json plus files): the built-in resources layout.
  void WriteFolder(const std::filesystem::path& folder) const;
};

}  // namespace testsupport
