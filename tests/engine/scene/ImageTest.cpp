/*
 * Checks that PNG and JPEG pictures decode and encode correctly, from memory, from files and over
 * HTTP, and that each kind of failure gives its own error text. PatternPng and PatternJpeg
 * generate the inputs, which are then cut, patched or given a misleading name to reach one
 * particular outcome. Failures are matched on a fragment of the message, so rewording an error can
 * break a test. For HTTP, a local server supplies the bytes, and the fixture polls until the
 * request is done before it is turned into a texture.
 */
#include "engine/scene/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/scene/Assets.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "support/BundleBuilder.h"
#include "support/HttpServer.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using testsupport::PatternJpeg;
using testsupport::PatternPng;

// Bitwise CRC-32 in the reflected form that PNG chunks use, needed to make a header valid again
// after its bytes are changed. Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is mixed in when the bit shifted out is 1 and skipped when it is 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Keeps the leading fraction of the bytes, rounded down, so 101 bytes at 0.5 leave 50. A keep
// above 1 would pad with zero bytes instead of cutting.
std::string Truncated(std::string bytes, double keep) {
  bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * keep));
  return bytes;
}

TEST(ImageDecode, PngAndJpegDecodeToTheirSizeWhateverTheFileIsCalled) {
  testsupport::TempDir dir;
  struct Case {
    const char* file;
    std::string bytes;
    engine::ImageFormat format;
    int width, height;
  };
  const Case cases[] = {
      {"picture.png", PatternPng(7, 5), engine::ImageFormat::Png, 7, 5},
      {"picture.jpg", PatternJpeg(9, 4), engine::ImageFormat::Jpeg, 9, 4},
      // The avatar cache keeps JPEG bytes in ".png" files.
      {"avatar.png", PatternJpeg(16, 16), engine::ImageFormat::Jpeg, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(engine::WriteFileAtomic(dir / c.file, c.bytes));
    auto bytes = engine::ReadFile(dir / c.file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::DetectImageFormat(*bytes), c.format);
    std::string error;
    auto texture = engine::TextureFromBytes(*bytes, &error, "pic");
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width, c.width);
    EXPECT_EQ(texture->height, c.height);
    // Four bytes per pixel with no row padding, so 7 x 5 gives 140.
    EXPECT_EQ(texture->pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));
    EXPECT_EQ(texture->name, "pic");
  }
}

TEST(ImageDecode, BadBytesAndPicturesOverTheCapsFail) {
  // A well-formed PNG whose header claims 100000 x 100000 pixels: refused before
  // anything of that size is allocated.
  std::string giantHeader = PatternPng(1, 1);
  // Width and height as big-endian 32-bit numbers: 0x000186A0 is 100000.
  const unsigned char dims[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
  // The width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the
  // 4-byte chunk type.
  std::memcpy(giantHeader.data() + 16, dims, 8);
  // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from offset
  // 12, which ends at 29, where the checksum is stored. With a stale checksum the header would no
  // longer be well formed, and the case could fail for a reason other than size.
  const std::uint32_t crc = Crc32(std::string_view(giantHeader).substr(12, 17));
  for (int i = 0; i < 4; ++i) giantHeader[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  struct Case {
    const char* what;
    std::string bytes;
    engine::ImageLimits limits;
    const char* error;
  };
  // The limit cases sit one step past the edge: 8193 against a side limit of 8192, and 10 x 10 x 4
  // = 400 decoded bytes against a cap of 399.
  const Case cases[] = {
      {"empty", "", {}, "not a PNG or JPEG"},
      {"garbage", "definitely not a picture", {}, "not a PNG or JPEG"},
      {"PNG signature then garbage", PatternPng(4, 4).substr(0, 8) + "garbage garbage garbage", {}, "bad PNG"},
      {"truncated PNG", Truncated(PatternPng(64, 64), 0.6), {}, "bad PNG"},
      {"truncated JPEG", Truncated(PatternJpeg(64, 64), 0.5), {}, "bad JPEG"},
      {"JPEG header only", PatternJpeg(8, 8).substr(0, 20), {}, "bad JPEG"},
      {"PNG wider than 8192", PatternPng(8193, 1), {}, "side limit"},
      {"JPEG taller than 8192", PatternJpeg(1, 8193), {}, "side limit"},
      {"PNG header claiming 100000 square", giantHeader, {}, "side limit"},
      {"PNG over the decoded cap", PatternPng(10, 10), {.maxSide = 8192, .maxDecodedBytes = 399}, "decoded size"},
      {"JPEG over the decoded cap", PatternJpeg(10, 10), {.maxSide = 8192, .maxDecodedBytes = 399}, "decoded size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(c.bytes, &error, c.limits));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The error pointer is optional, so the same input must also fail cleanly with null.
    EXPECT_FALSE(engine::TextureFromBytes(c.bytes, nullptr, "x", c.limits));
  }
}

TEST(ImageEncode, PngRoundTripKeepsEveryPixel) {
  auto texture = engine::Texture::Create(5, 3);
  for (int y = 0; y < 3; ++y) {
    // Alpha runs from 0 at the first pixel to 1 at the last, while blue stays at 0.2. An encoder
    // that dropped the colour of fully transparent pixels would fail the comparison below.
    for (int x = 0; x < 5; ++x) texture->SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.2f, (x + y) / 6.0f));
  }
  std::string error;
  std::string png = engine::EncodeTexturePng(*texture, &error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_EQ(engine::DetectImageFormat(png), engine::ImageFormat::Png);
  auto back = engine::TextureFromBytes(png, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->pixels, texture->pixels);
}

TEST(ImageEncode, JpegStartsWithItsMarkerAndDecodesCloseToTheSource) {
  auto source = engine::TextureFromBytes(PatternPng(16, 8));
  ASSERT_TRUE(source);
  std::string error;
  std::string jpeg = engine::EncodeTextureJpeg(*source, engine::kDefaultJpegQuality, &error);
  ASSERT_GE(jpeg.size(), 2u) << error;
  // The casts matter where char is signed: there 0xFF would read as -1 and never match.
  EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
  auto back = engine::TextureFromBytes(jpeg, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->width, 16);
  ASSERT_EQ(back->height, 8);
  // Lossy, but the picture stays the same picture: opaque, blue near 128, red rising to the right.
  Color left = back->GetPixel(1, 4), right = back->GetPixel(14, 4);
  EXPECT_NEAR(left.a, 1.0f, 1e-6);
  // The tolerance of 0.08 is about 20 of 255 levels, room for JPEG loss but not for a swapped
  // channel.
  EXPECT_NEAR(left.b, 128 / 255.0f, 0.08f);
  EXPECT_GT(right.r, left.r + 0.5f);
  // Quality changes the size: the default is not the best quality.
  EXPECT_LT(jpeg.size(), engine::EncodeTextureJpeg(*source, 100).size());
}

TEST(ImageEncode, RefusesTexturesWithoutPixelsAndMismatchedBuffers) {
  engine::Texture empty;
  std::string error;
  EXPECT_TRUE(engine::EncodeTexturePng(empty, &error).empty());
  EXPECT_NE(error.find("no pixels"), std::string::npos);
  // One byte short of the 64 that 4 x 4 pixels need.
  std::vector<std::uint8_t> shortBuffer(4 * 4 * 4 - 1);
  EXPECT_TRUE(engine::EncodePng(4, 4, shortBuffer, &error).empty());
  EXPECT_TRUE(engine::EncodeJpeg(4, 4, shortBuffer, 75, &error).empty());
  EXPECT_NE(error.find("does not match"), std::string::npos);
}

class TextureFromRequestTest : public ::testing::Test {
 protected:
  // Drives the transfer by polling until it is done. The 15 second deadline is longer than the
  // request's own 10 second timeout, so a stalled transfer should end as a failed request before
  // this loop gives up.
  std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
    auto request = engine::Web::Get(url, {.timeoutSeconds = 10});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
      engine::Web::Poll();
      engine::Web::WaitForActivity(10);
    }
    return request;
  }
  // Runs before the members are destroyed, so a request that a test left pending is cancelled
  // while the server still exists.
  void TearDown() override { engine::Web::CancelAll(); }

  testsupport::HttpServer server_;
};

TEST_F(TextureFromRequestTest, ErrorTellsTransferFromDecode) {
  server_.Body("/avatar.png", PatternJpeg(12, 10));
  // The transfer of this one succeeds and the decoding fails, whereas the 404 route fails as a
  // transfer; the two must be told apart by their messages.
  server_.Body("/garbage.png", "<html>not found</html>");
  server_.Route("/missing.png", {.body = "nope", .status = 404});

  std::string error;
  auto good = engine::TextureFromRequest(*Fetch(server_.Url("/avatar.png")), &error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->width, 12);
  EXPECT_EQ(good->height, 10);

  EXPECT_FALSE(engine::TextureFromRequest(*Fetch(server_.Url("/missing.png")), &error));
  EXPECT_NE(error.find("failed"), std::string::npos) << error;
  EXPECT_NE(error.find("404"), std::string::npos) << error;

  EXPECT_FALSE(engine::TextureFromRequest(*Fetch(server_.Url("/garbage.png")), &error));
  EXPECT_NE(error.find("does not decode"), std::string::npos) << error;

  // Nothing polls after this call, so the request is still pending when it is handed over.
  auto unfinished = engine::Web::Get(server_.Url("/avatar.png"));
  EXPECT_FALSE(engine::TextureFromRequest(*unfinished, &error));
  EXPECT_NE(error.find("not finished"), std::string::npos) << error;
}

}  // namespace
