/*
 * Makes small pictures and sounds in memory and packs them into bundles for tests. PictureSprite
 * and Clip generate their data and hand it to AddSprite and AddAudio, returning the builder so
 * that calls can be chained. Bytes, WriteTo and WriteFolder then turn the collected content into a
 * zip in memory, a file or an unpacked folder. Errors are reported as non-fatal test failures, so
 * the functions still return after one.
 */
#include "support/BundleBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Image.h"
#include "engine/platform/Zip.h"

namespace testsupport {
namespace {

// Tightly packed RGBA rows in which red follows x and green follows y, so that a flipped or
// shifted picture can be noticed. The pixel at (3, 2) is 48, 32, 128, 255. Both ramps restart
// every 16 pixels, as 16 * 16 no longer fits a byte.
std::vector<std::uint8_t> Pattern(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      rgba[at] = static_cast<std::uint8_t>(x * 16);
      rgba[at + 1] = static_cast<std::uint8_t>(y * 16);
      rgba[at + 2] = 128;
      rgba[at + 3] = 255;
    }
  }
  return rgba;
}

// Writes the lowest byte first whatever the host's byte order: 300 in two bytes becomes 2C 01.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string PatternPng(int width, int height) {
  std::string error;
  std::string png = engine::EncodePng(width, height, Pattern(width, height), &error);
  EXPECT_FALSE(png.empty()) << error;
  return png;
}

std::string PatternJpeg(int width, int height, int quality) {
  std::string error;
  std::string jpeg = engine::EncodeJpeg(width, height, Pattern(width, height), quality, &error);
  EXPECT_FALSE(jpeg.empty()) << error;
  return jpeg;
}

std::string PcmWav(double seconds, int frequency, int channels) {
  // Adding 0.5 rounds to the nearest frame: 0.25 s at 22050 Hz is 5512.5, which gives 5513 frames,
  // or 11026 data bytes in mono.
  const auto frames = static_cast<std::uint32_t>(seconds * frequency + 0.5);
  const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so 36 header bytes remain before the samples.
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // integer PCM
  PutLe(out, static_cast<std::uint32_t>(channels), 2);
  PutLe(out, static_cast<std::uint32_t>(frequency), 4);
  PutLe(out, static_cast<std::uint32_t>(frequency * channels * 2), 4);
  PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  // Counts samples, not frames, so with several channels neighbouring steps of the ramp go to
  // different channels. The ramp climbs from -2048 to 1984 in 64 steps and restarts.
  for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) {
    // The mask keeps the low 16 bits of a negative sample: -2048 becomes F800, stored as 00 F8.
    PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>((i % 64) * 64 - 2048)) & 0xFFFF, 2);
  }
  return out;
}

BundleBuilder& BundleBuilder::PictureSprite(std::string name, int width, int height, engine::Vector2 pivot) {
  AddSprite(std::move(name), PatternPng(width, height), pivot);
  return *this;
}

BundleBuilder& BundleBuilder::Clip(std::string name, double seconds, int frequency) {
  AddAudio(std::move(name), PcmWav(seconds, frequency));
  return *this;
}

std::string BundleBuilder::Bytes() const {
  std::string error;
  auto bytes = ToBytes(&error);
  EXPECT_TRUE(bytes.has_value()) << error;
  // After a failed build the caller gets an empty string.
  return bytes.value_or(std::string());
}

std::filesystem::path BundleBuilder::WriteTo(const std::filesystem::path& path) const {
  std::string error;
  EXPECT_TRUE(Write(path, &error)) << error;
  return path;
}

void BundleBuilder::WriteFolder(const std::filesystem::path& folder) const {
  // Unpacks the same bytes that Bytes returns, so the folder and the zip hold the same content.
  auto result = engine::ExtractZipBytes(Bytes(), folder);
  EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace testsupport
