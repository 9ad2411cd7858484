/*
 * Builds and reads in-memory assets: pixel buffers, sprite rectangles, decoded WAVE sounds, text
 * and material parameters, along with the mapping between asset kinds, their names and their
 * integers. Creation clamps or checks its input and hands back a shared pointer, null when a
 * sprite or a clip is refused. A sprite shares its texture, while sound samples are decoded into
 * storage of their own, so a clip does not depend on the caller's buffer. No state is kept between
 * calls.
 */
#include "engine/scene/Assets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The position is the AssetKind value, so the order must follow the enumeration: position 4 is
// "audio" and Audio is 4. The size of this table also bounds the integers that AssetKindFromInt
// takes.
constexpr std::array<std::string_view, 10> kKindNames = {"template", "scene",    "sprite",    "texture", "audio",
                                                         "text",     "material", "animation", "font",    "manifest"};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::uint8_t ToByte(float channel) {
  // Clamping comes before the scaling so that the result fits a byte; 0.5 becomes 127.5, which
  // lround takes to 128.
  float c = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
  return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// Little-endian reads of the RIFF layout; callers check the bounds.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

float SampleAt(std::string_view data, std::size_t at, int bits, bool isFloat) {
  if (isFloat) {
    std::uint32_t raw = ReadU32(data, at);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // NaN and infinity become silence; the finite test comes first because clamp would let NaN
    // through.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAVE samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
      return (static_cast<int>(static_cast<unsigned char>(data[at])) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(ReadU16(data, at)) / 32768.0f;
    case 24: {
      // The three bytes fill the upper part of the word so that the sign lands in bit 31, and the
      // shift down by 8 then carries it along. Bytes 00 00 80 make 0x80000000, then -8388608, then
      // -1.0.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 8 |
                                                 static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
                                                 static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 24);
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(ReadU32(data, at))) / 2147483648.0);
  }
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
  // A negative value turns into a huge index here, so one comparison covers both ends.
  auto index = static_cast<std::size_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : std::string_view("unknown");
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) return static_cast<AssetKind>(i);
  }
  return std::nullopt;
}

std::optional<AssetKind> AssetKindFromInt(long long value) {
  if (value < 0 || value >= static_cast<long long>(kKindNames.size())) return std::nullopt;
  return static_cast<AssetKind>(value);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, bool mipChain) {
  auto texture = std::make_shared<Texture>();
  texture->width = std::max(width, 0);
  texture->height = std::max(height, 0);
  texture->mipChain = mipChain;
  texture->pixels.assign(static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4, 0);
  return texture;
}

bool Texture::HasPixels() const {
  // Size and pixels are public and can be set apart, so the length is checked before pixel access
  // relies on it.
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

Color Texture::GetPixel(int x, int y) const {
  if (!HasPixels()) return Color(0, 0, 0, 0);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Rows run top down but y counts from the bottom, hence the flip. In a texture 2 wide and 4
  // high, pixel (1, 0) lies in row 3, at byte (3 * 2 + 1) * 4 = 28.
  std::size_t at = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) * 4;
  return Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f);
}

void Texture::SetPixel(int x, int y, Color color) {
  // Unlike GetPixel, this does not clamp to the edge, since that would overwrite a border pixel
  // the caller did not name.
  if (!HasPixels() || x < 0 || y < 0 || x >= width || y >= height) return;
  std::size_t at = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) * 4;
  pixels[at] = ToByte(color.r);
  pixels[at + 1] = ToByte(color.g);
  pixels[at + 2] = ToByte(color.b);
  pixels[at + 3] = ToByte(color.a);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) {
    Log::Error("Sprite::Create: no texture");
    return nullptr;
  }
  // The test is a negated list of conditions so that a NaN in the rectangle fails it too. Touching
  // the far edge is allowed.
  if (!(rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
        rect.xMax() <= static_cast<float>(texture->width) && rect.yMax() <= static_cast<float>(texture->height))) {
    Log::Error("Sprite::Create: rectangle lies outside the texture \"" + texture->name + "\"");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture->name;
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kPixelsPerUnit;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::CreateSized(std::string name, float width, float height, Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->rect = Rect(0, 0, std::max(width, 0.0f), std::max(height, 0.0f));
  sprite->pivot = pivot;
  return sprite;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes, std::string* error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    SetError(error, "not a RIFF WAVE file");
    return nullptr;
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t frequency = 0;
  std::string_view data;
  bool haveFormat = false, haveData = false;
  // Chunks follow the 12-byte header, each with a 4-byte id and a 4-byte size. The walk keeps a
  // view of the data and decodes it after the loop, because the format chunk may come later.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    std::uint64_t size = ReadU32(bytes, at + 4);
    std::size_t body = at + 8;
    std::uint64_t available = bytes.size() - body;
    if (id == "fmt ") {
      if (size < 16 || size > available) {
        SetError(error, "WAVE format chunk is truncated");
        return nullptr;
      }
      format = ReadU16(bytes, body);
      channels = ReadU16(bytes, body + 2);
      frequency = ReadU32(bytes, body + 4);
      bits = ReadU16(bytes, body + 14);
      // The first two bytes of the sub-format identifier, at offset 24, hold the actual format
      // code, so the chunk must reach offset 26.
      if (format == 0xFFFE && size >= 26) format = ReadU16(bytes, body + 24);  // extensible: sub-format
      haveFormat = true;
    } else if (id == "data") {
      // Writers that stream leave the size open; take what is there.
      data = bytes.substr(body, static_cast<std::size_t>(std::min(size, available)));
      haveData = true;
    }
    if (haveFormat && haveData) break;
    if (size > available) break;
    // Chunks are padded to an even length: a size of 5 moves on by 6.
    at = body + static_cast<std::size_t>(size) + (size & 1);
  }
  if (!haveFormat || !haveData) {
    SetError(error, haveFormat ? "WAVE file has no data chunk" : "WAVE file has no format chunk");
    return nullptr;
  }
  bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32)) || !(bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    SetError(error, "unsupported WAVE sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                        " bits");
    return nullptr;
  }
  // These bounds also keep the frame size below from being zero, the division by the frequency
  // defined and its cast to int in range.
  if (channels < 1 || channels > 16 || frequency < 1 || frequency > 768000) {
    SetError(error, "WAVE header has " + std::to_string(channels) + " channels at " + std::to_string(frequency) +
                        " Hz");
    return nullptr;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo have 4-byte frames,
  // giving 2 frames and 4 samples.
  const std::size_t frames = data.size() / frameBytes;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = channels;
  clip->frequency = static_cast<int>(frequency);
  clip->length = static_cast<float>(static_cast<double>(frames) / frequency);
  clip->samples.resize(frames * static_cast<std::size_t>(channels));
  const std::size_t step = static_cast<std::size_t>(bits / 8);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = SampleAt(data, i * step, bits, isFloat);
  return clip;
}

TextAsset::TextAsset(std::string name_, std::string bytes_) : bytes(std::move(bytes_)) {
  name = std::move(name_);
  std::string_view view(bytes);
  // The mark stays in bytes and is cut from text alone; substr copes with input shorter than three
  // bytes.
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  text = std::string(view);
}

float Material::GetFloat(std::string_view key, float fallback) const {
  auto it = floats.find(key);
  return it == floats.end() ? fallback : it->second;
}

Vector4 Material::GetVector(std::string_view key, Vector4 fallback) const {
  auto it = vectors.find(key);
  return it == vectors.end() ? fallback : it->second;
}

}  // namespace engine
