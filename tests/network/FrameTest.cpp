#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/platform/Settings.h"
#include "network/CryptologyHelper.h"
#include "network/FrameAssembler.h"
#include "network/Package.h"

namespace bingo {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(FrameFormat, ClientHeaderCarriesLengthAndFlag) {
  struct Case {
    int bodyBytes;
    Bytes header;
  };
  // n = 4 + body; bytes: n, n >> 8, C0 | (n >> 16 & 3F), 28.
  const std::vector<Case> cases = {
      {0, {0x04, 0x00, 0xC0, 0x28}},
      {0x100 - 4, {0x00, 0x01, 0xC0, 0x28}},
      {0x12345 - 4, {0x45, 0x23, 0xC1, 0x28}},
  };
  for (const Case& c : cases) {
    Package p(PackCommand::SC_Heart);
    p.m_Buffer.WriteBuffer(Bytes(static_cast<size_t>(c.bodyBytes), 0x11));
    Bytes frame = p.GetBuffer();
    ASSERT_EQ(frame.size(), static_cast<size_t>(c.bodyBytes) + 8);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), c.header) << c.bodyBytes;
    int32_t head = static_cast<int32_t>(frame[0] | frame[1] << 8 | frame[2] << 16 | static_cast<uint32_t>(frame[3]) << 24);
    EXPECT_EQ(Package::GetPackageFlag(head), 163);
    EXPECT_EQ(Package::GetPackageHeadSize(head), c.bodyBytes + 4);
  }
}

TEST(FrameScrambler, XorsBytesFourToFiftyFourOnly) {
  const uint8_t key = 0x5C;
  for (size_t length : {3u, 4u, 5u, 8u, 53u, 54u, 55u, 200u}) {
    Bytes original(length);
    for (size_t i = 0; i < length; ++i) original[i] = static_cast<uint8_t>(i * 7 + 1);
    Bytes frame = original;
    CryptologyHelper::Scramble(frame, key);
    for (size_t i = 0; i < length; ++i) {
      bool inRange = i >= 4 && i < 54;
      EXPECT_EQ(frame[i], inRange ? static_cast<uint8_t>(original[i] ^ key) : original[i]) << length << " @" << i;
    }
    CryptologyHelper::Scramble(frame, key);
    EXPECT_EQ(frame, original) << "scrambling twice restores " << length;
  }
}

TEST(FrameScrambler, UsesThePacketKeySetting) {
  int saved = engine::Settings::Current().packetKey;
  engine::Settings::Current().packetKey = 0x3C;
  Bytes frame = Package(PackCommand::SC_Heart).GetBuffer();
  CryptologyHelper::EncryptByteArr(frame);
  EXPECT_EQ(frame, (Bytes{0x04, 0x00, 0xC0, 0x28, 0x3C, 0x3C, 0x3C, 0x38}));
  CryptologyHelper::DecryptByteArr(frame);
  EXPECT_EQ(frame, Package(PackCommand::SC_Heart).GetBuffer());
  engine::Settings::Current().packetKey = saved;
}

TEST(FrameAssembly, CutsFramesAcrossArbitraryPieces) {
  Bytes stream;
  for (int i = 0; i < 3; ++i) {
    Package p(PackCommand::SC_Error_Ret);
    p.Write(std::string(static_cast<size_t>(i * 30), 'e'));
    Bytes f = p.GetBuffer();
    stream.insert(stream.end(), f.begin(), f.end());
  }
  for (size_t piece : {1u, 2u, 3u, 5u, 7u, 4096u}) {
    FrameAssembler a;
    std::vector<Bytes> frames;
    Bytes frame;
    for (size_t at = 0; at < stream.size(); at += piece) {
      size_t n = std::min(piece, stream.size() - at);
      EXPECT_EQ(a.Feed(std::span<const uint8_t>(stream.data() + at, n)), static_cast<int>(n));
      while (a.Next(frame) == FrameAssembler::Result::Frame) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 3u) << piece;
    EXPECT_EQ(frames[2].size(), 8u + 2u + 60u);
    EXPECT_EQ(a.Length(), 0);
  }
}

TEST(FrameAssembly, ALongStreamCutAtRandomPointsArrivesWhole) {
  // Many times the cache's size in all, frames up to the largest that fits, cut at seeded points.
  std::mt19937 rng(20261229);
  Bytes stream;
  std::vector<Bytes> sent;
  for (int i = 0; i < 300; ++i) {
    size_t body = i % 50 == 0 ? FrameAssembler::kCacheSize - 8 : std::uniform_int_distribution<size_t>(0, 900)(rng);
    Package p(PackCommand::SC_Error_Ret);
    Bytes bytes(body);
    for (size_t b = 0; b < body; ++b) bytes[b] = static_cast<uint8_t>(rng());
    p.m_Buffer.WriteBuffer(bytes);
    sent.push_back(p.GetBuffer());
    stream.insert(stream.end(), sent.back().begin(), sent.back().end());
  }
  ASSERT_GT(stream.size(), 40u * FrameAssembler::kCacheSize);
  for (bool throughFreeSpace : {false, true}) {
    SCOPED_TRACE(throughFreeSpace ? "reads into FreeSpace" : "Feed");
    FrameAssembler a;
    std::vector<Bytes> received;
    Bytes frame;
    size_t at = 0;
    while (at < stream.size()) {
      size_t piece = std::min(std::uniform_int_distribution<size_t>(1, 2000)(rng), stream.size() - at);
      size_t taken = 0;
      if (throughFreeSpace) {
        std::span<uint8_t> room = a.FreeSpace();
        taken = std::min(piece, room.size());
        std::copy_n(stream.begin() + static_cast<long>(at), taken, room.begin());
        a.Commit(static_cast<int>(taken));
      } else {
        taken = static_cast<size_t>(a.Feed(std::span<const uint8_t>(stream.data() + at, piece)));
      }
      at += taken;
      size_t before = received.size();
      while (a.Next(frame) == FrameAssembler::Result::Frame) received.push_back(frame);
      ASSERT_TRUE(taken > 0 || received.size() > before) << "the stream stalled at byte " << at;
    }
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_EQ(received, sent);
    EXPECT_EQ(a.Length(), 0);
  }
}

TEST(FrameAssembly, OversizeHeaderIsReportedAndFeedNeverOverruns) {
  FrameAssembler a;
  Bytes header = {0xFD, 0x0B, 0x00, 0x00};  // n = 3069: frame of 3073 bytes
  a.Feed(header);
  Bytes frame;
  EXPECT_EQ(a.Next(frame), FrameAssembler::Result::Oversize);
  FrameAssembler fits;
  Bytes exact = {0xFC, 0x0B, 0x00, 0xFF};  // n = 3068, any flag: exactly the cache
  exact.resize(3072, 0);
  EXPECT_EQ(fits.Feed(exact), 3072);
  EXPECT_EQ(fits.Next(frame), FrameAssembler::Result::Frame);
  EXPECT_EQ(frame.size(), 3072u);
  FrameAssembler full;
  EXPECT_EQ(full.Feed(Bytes(5000, 0)), 3072) << "takes at most the free room";
  EXPECT_EQ(full.FreeSpace().size(), 0u);
}

}  // namespace
}  // namespace bingo
