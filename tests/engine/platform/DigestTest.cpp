/*
 * These tests hold the digest, hex and Ed25519 helpers to fixed vectors, to each other and to
 * inputs they must refuse. Each digest case travels through the string, byte-span, stream and file
 * forms, which have to agree on one expected text. The signature tests start from a pair that
 * verifies, then change one thing at a time, so a refusal can be traced to that change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Digest.h"
#include "support/TempDir.h"
#include "support/TestKeys.h"

namespace {

// The span borrows the string's storage, so the string has to outlive it. A temporary such as the
// one in Bytes(data + "x") lasts until the end of the full expression, which covers the call.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Digest, KnownVectorsAgreeAcrossBytesStreamAndFile) {
  // A 1 MiB input crosses every internal read chunk; its digests come from the one-shot form.
  std::string big(1 << 20, '\0');
  // The cast keeps the low eight bits: i = 1 gives 7919 >> 3 = 989, stored as 221. Varied content
  // lets a skipped or repeated chunk show in the digest, which uniform bytes could hide.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
  struct Case {
    std::string input, md5, sha256;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("\0\xff", 2), engine::Md5Hex(std::string("\0\xff", 2)), engine::Sha256Hex(std::string("\0\xff", 2))},
      {big, engine::Md5Hex(big), engine::Sha256Hex(big)},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(engine::Md5Hex(c.input), c.md5);
    EXPECT_EQ(engine::Sha256Hex(c.input), c.sha256);
    EXPECT_EQ(engine::Md5Hex(Bytes(c.input)), c.md5);
    EXPECT_EQ(engine::Sha256Hex(Bytes(c.input)), c.sha256);
    // Reading uses a stream up, so each digest gets its own.
    std::istringstream a(c.input), b(c.input);
    EXPECT_EQ(engine::Md5HexStream(a), c.md5);
    EXPECT_EQ(engine::Sha256HexStream(b), c.sha256);
    auto path = dir / "f.bin";
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before it is hashed. Truncation removes the content of the previous case, since all
    // cases share one path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.input;
    EXPECT_EQ(engine::Md5HexFile(path), c.md5);
    EXPECT_EQ(engine::Sha256HexFile(path), c.sha256);
    // Given in uneven pieces, the streamed digest is the one-shot one.
    engine::Sha256Stream stream;
    // Pieces grow as 1, 4, 13, 40 and so on, and substr shortens the last one: "abc" arrives as
    // "a" and "bc". The empty input skips the loop, so its digest is taken without a single
    // Update.
    for (std::size_t at = 0, piece = 1; at < c.input.size(); at += piece, piece = piece * 3 + 1)
      stream.Update(std::string_view(c.input).substr(at, piece));
    EXPECT_EQ(stream.HexDigest(), c.sha256);
  }
  EXPECT_NE(engine::Sha256Hex(big), engine::Sha256Hex(big.substr(1)));
}

TEST(Digest, MissingFileHasNoDigest) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_FALSE(engine::Md5HexFile(dir / "none", &error));
  EXPECT_NE(error.find("none"), std::string::npos);
  EXPECT_FALSE(engine::Sha256HexFile(dir / "none"));
}

TEST(Hex, RoundTripsAndRefusesMalformedText) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(engine::HexEncode(std::span<const std::uint8_t>(bytes)), "000fa0ff");
  EXPECT_EQ(engine::HexDecode("000FA0ff"), bytes);
  EXPECT_EQ(engine::HexDecode(""), std::vector<std::uint8_t>{});
  // "0x00" has an even length, so only its 'x' can get it refused; "abc" holds valid digits and
  // fails on its odd length.
  for (const char* bad : {"0", "abc", "0g", "zz", " 00", "0x00"}) EXPECT_FALSE(engine::HexDecode(bad)) << bad;
}

TEST(VerifyEd25519, PublishedVectorVerifies) {
  // The first test vector of RFC 8032 (empty message).
  const std::string key = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
  auto signature = engine::HexDecode(
      "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24"
      "655141438e7a100b");
  ASSERT_TRUE(signature);
  EXPECT_TRUE(engine::VerifyEd25519(key, std::span<const std::uint8_t>(), *signature));
  EXPECT_FALSE(engine::VerifyEd25519(key, std::string_view("x"), std::string_view(reinterpret_cast<const char*>(signature->data()), 64)));
}

TEST(VerifyEd25519, TestKeySignatureVerifiesAndEveryAlterationIsRefused) {
  auto keys = testsupport::TestKeyPair::Generate();
  auto other = testsupport::TestKeyPair::Generate();
  const std::string data = "config/AllVersion.csv 3f5a...\nLuaScript.zip 99ab...\n";
  const auto signature = keys.Sign(data);
  ASSERT_EQ(signature.size(), 64u);
  const std::string key = keys.PublicKeyHex();
  ASSERT_EQ(key.size(), 64u);
  EXPECT_TRUE(engine::VerifyEd25519(key, Bytes(data), signature));
  EXPECT_TRUE(engine::VerifyEd25519(key, data, std::string(signature.begin(), signature.end())));

  for (std::size_t i : {std::size_t(0), data.size() / 2, data.size() - 1}) {
    std::string altered = data;
    altered[i] ^= 0x01;
    EXPECT_FALSE(engine::VerifyEd25519(key, Bytes(altered), signature)) << "data byte " << i;
  }
  // An Ed25519 signature is two 32-byte halves, and these indexes are the first and last byte of
  // each, so a check that ignored either half would be noticed.
  for (std::size_t i : {0, 31, 32, 63}) {
    auto altered = signature;
    altered[i] ^= 0x01;
    EXPECT_FALSE(engine::VerifyEd25519(key, Bytes(data), altered)) << "signature byte " << i;
  }
  EXPECT_FALSE(engine::VerifyEd25519(other.PublicKeyHex(), Bytes(data), signature));
  EXPECT_FALSE(engine::VerifyEd25519(key, Bytes(data + "x"), signature));
  EXPECT_FALSE(engine::VerifyEd25519(key, Bytes(data), std::span(signature).first(63)));
  EXPECT_FALSE(engine::VerifyEd25519(key.substr(0, 63), Bytes(data), signature));
  // The text has the full 64 characters again, so the length is right and the refusal has to come
  // from the non-hex digit.
  EXPECT_FALSE(engine::VerifyEd25519(key.substr(0, 63) + "g", Bytes(data), signature));
  EXPECT_FALSE(engine::VerifyEd25519("", Bytes(data), signature));
}

}  // namespace
