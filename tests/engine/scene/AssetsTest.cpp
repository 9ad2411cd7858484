#include "engine/scene/Assets.h"

#include <gtest/gtest.h>

#include "engine/scene/Image.h"
#include "support/BundleBuilder.h"
#include "support/LogCapture.h"

namespace {

using engine::AssetKind;
using engine::Color;
using engine::Rect;
using engine::Texture;

TEST(AssetKindValues, AreFixedAndNamedForIndexFiles) {
  // Scripts pass these numbers; a renumbering would load the wrong kind.
  const std::pair<AssetKind, const char*> table[] = {
      {AssetKind::Template, "template"}, {AssetKind::Scene, "scene"},       {AssetKind::Sprite, "sprite"},
      {AssetKind::Texture, "texture"},   {AssetKind::Audio, "audio"},       {AssetKind::Text, "text"},
      {AssetKind::Material, "material"}, {AssetKind::Animation, "animation"}, {AssetKind::Font, "font"},
      {AssetKind::Manifest, "manifest"},
  };
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(static_cast<int>(table[i].first), i);
    EXPECT_EQ(engine::AssetKindName(table[i].first), table[i].second);
    EXPECT_EQ(engine::AssetKindFromName(table[i].second), table[i].first);
    EXPECT_EQ(engine::AssetKindFromInt(i), table[i].first);
  }
  EXPECT_FALSE(engine::AssetKindFromName("Sprite"));
  EXPECT_FALSE(engine::AssetKindFromInt(-1));
  EXPECT_FALSE(engine::AssetKindFromInt(10));
}

TEST(TexturePixels, CountYFromTheBottomOfThePicture) {
  // Pattern pixel (x, y) from the top-left is (x * 16, y * 16, 128, 255).
  auto texture = engine::TextureFromBytes(testsupport::PatternPng(4, 3));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel(0, 2), Color(0, 0, 128 / 255.0f, 1));            // top-left
  EXPECT_EQ(texture->GetPixel(3, 0), Color(48 / 255.0f, 32 / 255.0f, 128 / 255.0f, 1));  // bottom-right
  // Reads outside clamp to the edge.
  EXPECT_EQ(texture->GetPixel(-5, 99), texture->GetPixel(0, 2));
  EXPECT_EQ(texture->GetPixel(99, -1), texture->GetPixel(3, 0));
}

TEST(TexturePixels, WritesClampChannelsAndIgnoreOutsidePoints) {
  auto texture = Texture::Create(2, 2);
  EXPECT_EQ(texture->GetPixel(1, 1), Color(0, 0, 0, 0));
  texture->SetPixel(1, 0, Color(2.0f, -1.0f, 0.5f, 1.0f));
  EXPECT_EQ(texture->GetPixel(1, 0), Color(1, 0, 128 / 255.0f, 1));
  // The bottom-right pixel is the last one stored: rows are kept top first.
  EXPECT_EQ(texture->pixels[12], 255);
  auto before = texture->pixels;
  texture->SetPixel(2, 0, Color(1, 1, 1, 1));
  texture->SetPixel(0, -1, Color(1, 1, 1, 1));
  EXPECT_EQ(texture->pixels, before);
  texture->Apply();
  EXPECT_EQ(texture->applyCount, 1);

  Texture none;
  EXPECT_FALSE(none.HasPixels());
  EXPECT_EQ(none.GetPixel(0, 0), Color(0, 0, 0, 0));
  none.SetPixel(0, 0, Color());  // no pixels to write: nothing happens
}

TEST(SpriteCreate, TakesARectangleInsideItsTexture) {
  auto texture = Texture::Create(64, 32);
  texture->name = "avatar";
  auto whole = engine::Sprite::Create(texture, Rect(0, 0, 64, 32), {0, 0});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->NativeSize(), engine::Vector2(64, 32));
  EXPECT_EQ(whole->pivot, engine::Vector2(0, 0));
  EXPECT_EQ(whole->pixelsPerUnit, 100);
  EXPECT_EQ(whole->texture, texture);
  EXPECT_EQ(whole->name, "avatar");

  auto part = engine::Sprite::Create(texture, Rect(16, 8, 10, 20));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->NativeSize(), engine::Vector2(10, 20));

  testsupport::LogCapture log;
  EXPECT_FALSE(engine::Sprite::Create(texture, Rect(60, 0, 10, 10)));
  EXPECT_FALSE(engine::Sprite::Create(texture, Rect(-1, 0, 10, 10)));
  EXPECT_FALSE(engine::Sprite::Create(nullptr, Rect(0, 0, 1, 1)));
  EXPECT_EQ(log.Count("Sprite::Create"), 3);

  auto sized = engine::Sprite::CreateSized("icon_1", 120, 80);
  EXPECT_FALSE(sized->texture);
  EXPECT_EQ(sized->NativeSize(), engine::Vector2(120, 80));
}

TEST(CloneAsset, GivesIndependentCopies) {
  auto texture = Texture::Create(2, 2);
  texture->name = "t";
  auto copy = engine::CloneAsset(texture);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, texture);
  copy->SetPixel(0, 0, Color(1, 1, 1, 1));
  EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 0, 0));
  EXPECT_EQ(copy->name, "t");

  auto clip = engine::AudioClip::FromWav("Click_effect", testsupport::PcmWav(0.25));
  ASSERT_TRUE(clip);
  auto clipCopy = engine::CloneAsset(clip);
  ASSERT_TRUE(clipCopy);
  clipCopy->samples.clear();
  clipCopy->name = "mine";
  EXPECT_FALSE(clip->samples.empty());
  EXPECT_EQ(clip->name, "Click_effect");
  EXPECT_FLOAT_EQ(clipCopy->length, clip->length);

  std::shared_ptr<engine::TextAsset> none;
  EXPECT_FALSE(engine::CloneAsset(none));
}

// A WAVE file with chosen header fields and data bytes.
std::string Wav(int format, int channels, int frequency, int bits, std::string data, std::uint32_t claimedData = 0) {
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  std::string fmt = le(static_cast<std::uint32_t>(format), 2) + le(static_cast<std::uint32_t>(channels), 2) +
                    le(static_cast<std::uint32_t>(frequency), 4) +
                    le(static_cast<std::uint32_t>(frequency * channels * bits / 8), 4) +
                    le(static_cast<std::uint32_t>(channels * bits / 8), 2) + le(static_cast<std::uint32_t>(bits), 2);
  std::uint32_t size = claimedData ? claimedData : static_cast<std::uint32_t>(data.size());
  std::string body = "WAVE" + std::string("LIST") + le(4, 4) + "INFO" + "fmt " + le(16, 4) + fmt + "data" +
                     le(size, 4) + data;
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(AudioClipFromWav, TakesLengthAndFormatFromTheHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    float length;
    int channels, frequency;
    float firstSample;
  };
  const Case cases[] = {
      {"16-bit mono", testsupport::PcmWav(0.5, 8000), 0.5f, 1, 8000, -2048 / 32768.0f},
      {"16-bit stereo", testsupport::PcmWav(2.0, 22050, 2), 2.0f, 2, 22050, -2048 / 32768.0f},
      {"8-bit", Wav(1, 1, 1000, 8, std::string(500, '\xC0')), 0.5f, 1, 1000, 64 / 128.0f},
      {"24-bit", Wav(1, 1, 100, 24, std::string("\x00\x00\x80", 3) + std::string(297, '\0')), 1.0f, 1, 100, -1.0f},
      {"32-bit float", Wav(3, 1, 10, 32, std::string("\x00\x00\x00\x3F", 4) + std::string(36, '\0')), 1.0f, 1, 10,
       0.5f},
      // Streaming writers leave the data size open; the bytes that are there count.
      {"data size over the file", Wav(1, 1, 1000, 16, std::string(1000, '\0'), 0xFFFFFFFF), 0.5f, 1, 1000, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto clip = engine::AudioClip::FromWav("clip", c.bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.frequency);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_FLOAT_EQ(clip->samples[0], c.firstSample);
    EXPECT_EQ(clip->Kind(), AssetKind::Audio);
  }
}

TEST(AudioClipFromWav, RefusesWhatIsNotPlayablePcm) {
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + std::string(40, '\0')},
      {"no format chunk", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
      {"format chunk cut off", testsupport::PcmWav(0.1).substr(0, 24)},
      {"no data chunk", testsupport::PcmWav(0.1).substr(0, 36)},
      {"compressed", Wav(2, 1, 8000, 4, std::string(100, '\0'))},
      {"no channels", Wav(1, 0, 8000, 16, std::string(100, '\0'))},
      {"12-bit", Wav(1, 1, 8000, 12, std::string(100, '\0'))},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(engine::AudioClip::FromWav("clip", bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(TextAssetText, DropsAByteOrderMarkButKeepsTheBytes) {
  engine::TextAsset text("notice", "\xEF\xBB\xBFhello");
  EXPECT_EQ(text.text, "hello");
  EXPECT_EQ(text.bytes.size(), 8u);
  EXPECT_EQ(text.name, "notice");
}

}  // namespace
