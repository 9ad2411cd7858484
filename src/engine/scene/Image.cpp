/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, and wraps the results as textures.
 * DecodeImage picks the decoder from the leading bytes, and each decoder checks the size in the
 * header against the limits before it allocates pixels. Pixels are 8-bit RGBA rows with no padding
 * between them, on both the decoding and the encoding side. Failures come back as an empty result,
 * with a reason in the optional error string. The JPEG paths depend on setjmp and longjmp, which
 * dictates where their state lives.
 */
#include "engine/scene/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/scene/Assets.h"
#include "engine/platform/Web.h"

namespace engine {
namespace {

// Callers that do not want the reason pass a null error.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool WithinLimits(std::uint64_t width, std::uint64_t height, const ImageLimits& limits, std::string* error) {
  if (width == 0 || height == 0) {
    SetError(error, "image has no pixels");
    return false;
  }
  // The side check comes before the multiplication below. Without it, sides of 2^31 by 2^31 times
  // 4 bytes would wrap to 0 in 64 bits and pass the size limit.
  if (width > static_cast<std::uint64_t>(limits.maxSide) || height > static_cast<std::uint64_t>(limits.maxSide)) {
    SetError(error, "image of " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the side limit of " +
                        std::to_string(limits.maxSide));
    return false;
  }
  if (width * height * 4 > limits.maxDecodedBytes) {
    SetError(error, "image of " + std::to_string(width) + "x" + std::to_string(height) +
                        " exceeds the decoded size limit");
    return false;
  }
  return true;
}

// The buffer must match exactly: a 2x2 picture needs 2 * 2 * 4 = 16 bytes. The encoders address
// rows from width and height alone, so they depend on this check. The sign test comes first
// because a negative side would turn huge in the cast to size_t.
bool ValidInput(int width, int height, std::span<const std::uint8_t> rgba, std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "image has no pixels");
    return false;
  }
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    SetError(error, "pixel buffer does not match the image size");
    return false;
  }
  return true;
}

std::optional<DecodedImage> DecodePng(std::string_view bytes, std::string* error, const ImageLimits& limits) {
  // The simplified API reports errors through image.message instead of a longjmp through our frames.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    SetError(error, std::string("bad PNG: ") + image.message);
    return std::nullopt;
  }
  // Only the header has been read at this point, so an oversized picture is turned away before its
  // pixel buffer exists.
  if (!WithinLimits(image.width, image.height, limits, error)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Set after the header is read, because that call stores the file's own format here.
  // PNG_IMAGE_SIZE below also depends on it: RGBA gives 4 bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  DecodedImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which matches the size of the buffer.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    SetError(error, std::string("bad PNG: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// libjpeg reports errors by calling error_exit, which must not return; it jumps back to the setjmp of
// the call below. Everything that outlives the jump lives in this heap block, never in registers.
struct JpegErrorManager {
  // Must stay the first member: the handlers receive a pointer to it and cast that to
  // JpegErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated = false;
};

void JpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void JpegSilentMessage(j_common_ptr) {}

// Warnings go on silently, but a stream that ends early is padded by the library with grey rows; that
// picture is not what was sent and must not pass for it.
void JpegEmitMessage(j_common_ptr info, int level) {
  // libjpeg uses negative levels for warnings about damaged data and the others for trace
  // messages, which are dropped.
  if (level >= 0) return;
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  if (info->err->msg_code == JWRN_JPEG_EOF) manager->truncated = true;
  info->err->num_warnings++;
}

// Everything a decode needs after a jump. created tells the error path whether there is a
// decompressor to destroy.
struct JpegDecodeState {
  jpeg_decompress_struct info;
  JpegErrorManager error;
  DecodedImage out;
  std::string limitError;
  bool created = false;
};

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, std::string* error, const ImageLimits& limits) {
  auto state = std::make_unique<JpegDecodeState>();
  JpegDecodeState* s = state.get();
  s->info.err = jpeg_std_error(&s->error.pub);
  // jpeg_std_error fills in every handler, so the replacements have to be set after it.
  s->error.pub.error_exit = JpegErrorExit;
  s->error.pub.output_message = JpegSilentMessage;
  s->error.pub.emit_message = JpegEmitMessage;
  // Returns 0 when first called and 1 when JpegErrorExit jumps back. It has to be armed before
  // jpeg_create_decompress, since that call can already fail.
  if (setjmp(s->error.jump)) {
    if (s->created) jpeg_destroy_decompress(&s->info);
    SetError(error, std::string("bad JPEG: ") + s->error.message);
    return std::nullopt;
  }
  jpeg_create_decompress(&s->info);
  s->created = true;
  jpeg_mem_src(&s->info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&s->info, TRUE);
  if (!WithinLimits(s->info.image_width, s->info.image_height, limits, &s->limitError)) {
    jpeg_destroy_decompress(&s->info);
    SetError(error, s->limitError);
    return std::nullopt;
  }
  // libjpeg does not convert CMYK or YCCK to RGB colours, so these are refused before
  // decompression starts.
  if (s->info.jpeg_color_space == JCS_CMYK || s->info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&s->info);
    SetError(error, "bad JPEG: CMYK pictures are not supported");
    return std::nullopt;
  }
  // Has to follow jpeg_read_header, which sets a default output colour space. This libjpeg-turbo
  // extension fills the alpha byte with 255.
  s->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&s->info);
  s->out.width = static_cast<int>(s->info.output_width);
  s->out.height = static_cast<int>(s->info.output_height);
  const std::size_t stride = static_cast<std::size_t>(s->out.width) * 4;
  s->out.rgba.resize(stride * static_cast<std::size_t>(s->out.height));
  while (s->info.output_scanline < s->info.output_height) {
    // The library advances output_scanline itself. For a picture 100 pixels wide the stride is
    // 400, so row 3 is written from byte 1200.
    JSAMPROW row = s->out.rgba.data() + stride * s->info.output_scanline;
    jpeg_read_scanlines(&s->info, &row, 1);
  }
  jpeg_finish_decompress(&s->info);
  jpeg_destroy_decompress(&s->info);
  // Checked after the last row, because the end of the data may show up at any point while
  // reading.
  if (s->error.truncated) {
    SetError(error, "bad JPEG: the data ends before the picture does");
    return std::nullopt;
  }
  // out is a member of the state block, not a local variable, so without the move its pixels would
  // be copied.
  return std::move(s->out);
}

struct JpegEncodeState {
  jpeg_compress_struct info;
  JpegErrorManager error;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
};

}  // namespace

// Looks at the content only, never at a file name. Each size test comes before the bytes are read,
// so short or empty input gives Unknown.
ImageFormat DetectImageFormat(std::string_view bytes) {
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return ImageFormat::Png;
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
    return ImageFormat::Jpeg;
  }
  return ImageFormat::Unknown;
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error, const ImageLimits& limits) {
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
      return DecodePng(bytes, error, limits);
    case ImageFormat::Jpeg:
      return DecodeJpeg(bytes, error, limits);
    case ImageFormat::Unknown:
      break;
  }
  SetError(error, "not a PNG or JPEG picture");
  return std::nullopt;
}

std::string EncodePng(int width, int height, std::span<const std::uint8_t> rgba, std::string* error) {
  if (!ValidInput(width, height, rgba, error)) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer the call only reports the size needed. The second call then writes into a
  // string of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    SetError(error, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    SetError(error, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  // The second call stores the number of bytes it really wrote, so the string is cut to that.
  out.resize(size);
  return out;
}

std::string EncodeJpeg(int width, int height, std::span<const std::uint8_t> rgba, int quality, std::string* error) {
  if (!ValidInput(width, height, rgba, error)) return {};
  auto state = std::make_unique<JpegEncodeState>();
  JpegEncodeState* s = state.get();
  s->info.err = jpeg_std_error(&s->error.pub);
  s->error.pub.error_exit = JpegErrorExit;
  s->error.pub.output_message = JpegSilentMessage;
  if (setjmp(s->error.jump)) {
    if (s->created) jpeg_destroy_compress(&s->info);
    std::free(s->buffer);
    SetError(error, std::string("JPEG encoding failed: ") + s->error.message);
    return {};
  }
  jpeg_create_compress(&s->info);
  s->created = true;
  jpeg_mem_dest(&s->info, &s->buffer, &s->size);
  s->info.image_width = static_cast<JDIMENSION>(width);
  s->info.image_height = static_cast<JDIMENSION>(height);
  s->info.input_components = 4;
  // JPEG has no alpha channel, so the fourth byte of each pixel is read past and transparency is
  // lost.
  s->info.in_color_space = JCS_EXT_RGBA;
  // The defaults are chosen from in_color_space, so that must be set before this call.
  jpeg_set_defaults(&s->info);
  // Quality is clamped to 0..100, so 150 is used as 100 and -5 as 0.
  jpeg_set_quality(&s->info, quality < 0 ? 0 : (quality > 100 ? 100 : quality), TRUE);
  jpeg_start_compress(&s->info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  while (s->info.next_scanline < s->info.image_height) {
    // libjpeg takes non-const rows but only reads them when compressing.
    JSAMPROW row = const_cast<JSAMPROW>(rgba.data() + stride * s->info.next_scanline);
    jpeg_write_scanlines(&s->info, &row, 1);
  }
  jpeg_finish_compress(&s->info);
  // The buffer and its size are final only after jpeg_finish_compress. The bytes are copied out
  // because the buffer was allocated by libjpeg and has to be released with free.
  std::string out(reinterpret_cast<const char*>(s->buffer), s->size);
  jpeg_destroy_compress(&s->info);
  std::free(s->buffer);
  return out;
}

std::shared_ptr<Texture> TextureFromBytes(std::string_view bytes, std::string* error, std::string name,
                                          const ImageLimits& limits) {
  auto image = DecodeImage(bytes, error, limits);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = image->width;
  texture->height = image->height;
  // The pixels are moved, not copied; width and height were read from the image before this.
  texture->pixels = std::move(image->rgba);
  return texture;
}

std::shared_ptr<Texture> TextureFromRequest(const WebRequest& request, std::string* error,
                                            const ImageLimits& limits) {
  if (!request.IsDone()) {
    SetError(error, "download of " + request.Url() + " has not finished");
    return nullptr;
  }
  if (!request.Succeeded()) {
    SetError(error, "download of " + request.Url() + " failed: " + request.Error());
    return nullptr;
  }
  // The decoder's reason is collected separately so that the final message can put the address in
  // front of it.
  std::string why;
  std::string_view body(request.Text());
  auto texture = TextureFromBytes(body, &why, {}, limits);
  if (!texture) SetError(error, "picture from " + request.Url() + " does not decode: " + why);
  return texture;
}

std::string EncodeTexturePng(const Texture& texture, std::string* error) {
  // Gives a clearer reason than the size mismatch that EncodePng would report for an empty buffer.
  if (!texture.HasPixels()) {
    SetError(error, "texture has no pixels");
    return {};
  }
  return EncodePng(texture.width, texture.height, texture.pixels, error);
}

std::string EncodeTextureJpeg(const Texture& texture, int quality, std::string* error) {
  if (!texture.HasPixels()) {
    SetError(error, "texture has no pixels");
    return {};
  }
  return EncodeJpeg(texture.width, texture.height, texture.pixels, quality, error);
}

}  // namespace engine
