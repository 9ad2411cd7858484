// Picture decoding and encoding (PNG through libpng, JPEG through libjpeg-turbo). The format is taken
// from the bytes' signature, never from a file name: the avatar cache keeps JPEG bytes in ".png" files.
// Downloaded pictures are unchecked, so decoding is capped before any pixel buffer is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class WebRequest;

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageLimits {
  int maxSide = 8192;
  std::size_t maxDecodedBytes = std::size_t{64} << 20;  // RGBA8
};

// RGBA8, rows from the top of the picture down, as the files store them.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

inline constexpr int kDefaultJpegQuality = 75;

ImageFormat DetectImageFormat(std::string_view bytes);

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error = nullptr,
                                        const ImageLimits& limits = {});

// rgba holds width * height * 4 bytes, top row first. Empty on failure.
std::string EncodePng(int width, int height, std::span<const std::uint8_t> rgba, std::string* error = nullptr);
std::string EncodeJpeg(int width, int height, std::span<const std::uint8_t> rgba,
                       int quality = kDefaultJpegQuality, std::string* error = nullptr);

// A texture holding the decoded pixels; null (with the reason in *error) on any failure.
std::shared_ptr<Texture> TextureFromBytes(std::string_view bytes, std::string* error = nullptr,
                                          std::string name = {}, const ImageLimits& limits = {});
inline std::shared_ptr<Texture> TextureFromBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                                 std::string name = {}, const ImageLimits& limits = {}) {
  return TextureFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                          std::move(name), limits);
}

// The body of a finished request as a texture; *error tells a failed transfer from bytes that do not
// decode.
std::shared_ptr<Texture> TextureFromRequest(const WebRequest& request, std::string* error = nullptr,
                                            const ImageLimits& limits = {});

// Empty (with the reason in *error) for a texture without pixels.
std::string EncodeTexturePng(const Texture& texture, std::string* error = nullptr);
std::string EncodeTextureJpeg(const Texture& texture, int quality = kDefaultJpegQuality,
                              std::string* error = nullptr);

}  // namespace engine
