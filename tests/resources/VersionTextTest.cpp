// The version text form and its ordering, and the file digest of the pack checks.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Digest.h"
#include "resources/FileDigest.h"
#include "resources/VersionText.h"
#include "support/TempDir.h"

namespace {

using bingo::VersionText;

// Parse accepts two to four plain decimal parts, each up to the 32-bit maximum, so 2147483647
// passes and one more is refused. Signs, blanks and empty parts are refused too, and so is a
// trailing carriage return.
TEST(VersionText, ParsesTwoToFourPartsOfTheIntegerRange) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only when a version came back, so the 0 in refused rows is filler.
    int parts;
  };
  const Case cases[] = {
      {"1.2", true, 2},          {"1.2.3", true, 3},        {"1.2.3.4", true, 4},
      {"0.0.0", true, 3},        {"2147483647.0", true, 2}, {"2147483648.0", false, 0},
      {"1", false, 0},           {"1.2.3.4.5", false, 0},   {"1..2", false, 0},
      {".1.2", false, 0},        {"1.2.", false, 0},        {"1.a", false, 0},
      {"-1.2", false, 0},        {"+1.2", false, 0},        {" 1.2", false, 0},
      {"", false, 0},            {"1.2\r", false, 0},
  };
  for (const auto& c : cases) {
    auto v = VersionText::Parse(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v) {
      EXPECT_EQ(v->PartCount(), c.parts) << c.text;
    }
  }
  // From a file: whitespace and line ends around the text go first.
  auto trimmed = VersionText::ParseTrimmed("  1.10.0\r\n");
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->Text(), "1.10.0");
  // Trimming touches the two ends only; the inner blank stays and makes the text invalid.
  EXPECT_FALSE(VersionText::ParseTrimmed("1.2 3"));
}

// Parts compare as numbers from the left: 1.2.9 is below 1.10.0 because 2 is below 10, although
// plain text order would say the reverse. A missing part ranks below a written 0, so 1.2 is below
// 1.2.0.
TEST(VersionText, AbsentPartsOrderBelowPresentOnes) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of a <=> b
  };
  const Case cases[] = {
      {"1.3.0", "1.2.9", 1},  {"1.2.9", "1.2.9", 0},   {"1.2.8", "1.2.9", -1}, {"1.2.0", "1.2", 1},
      {"1.2", "1.2.0", -1},   {"1.2.9", "1.10.0", -1}, {"1.0.10", "1.0.9", 1}, {"2.0", "1.9.9.9", 1},
      {"0.0.0.0", "0.0.0", 1}, {"1.2.0.0", "1.2.0", 1}, {"2147483647.1", "2147483646.9", 1},
  };
  for (const auto& c : cases) {
    auto a = VersionText::Parse(c.a);
    auto b = VersionText::Parse(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    const auto order = *a <=> *b;
    // The ordering type has no integer value of its own, so it is reduced to -1, 0 or 1 to match
    // the table.
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    EXPECT_EQ(sign, c.order) << c.a << " vs " << c.b;
  }
}

TEST(FileDigest, SixteenLowNibbleDigitsOfTheMd5) {
  testsupport::TempDir dir;
  const auto a = dir / "a.bin";
  const auto b = dir / "b.bin";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is hashed.
  std::ofstream(a, std::ios::binary) << "same bytes";
  std::ofstream(b, std::ios::binary) << "same bytes";
  const std::string digest = bingo::FileDigest::GetFileMD5Hash(a);
  // Fatal, because the loop below indexes up to 15.
  ASSERT_EQ(digest.size(), 16u);
  EXPECT_EQ(digest, bingo::FileDigest::GetFileMD5Hash(b));
  // Digit i is the low nibble of byte i of the MD5.
  const std::string md5 = engine::Md5Hex(std::string_view("same bytes"));
  // The hex text spends two characters on a byte, high nibble first, so byte 3 has its low nibble
  // at index 7.
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(digest[i], md5[2 * i + 1]) << i;
  // A file that cannot be read gives an empty digest, which callers can tell from a real one by
  // its length.
  EXPECT_EQ(bingo::FileDigest::GetFileMD5Hash(dir / "missing"), "");
  EXPECT_EQ(bingo::FileDigest::GetFileMD5Hash(dir.Path()), "");  // a folder is no file
  EXPECT_EQ(bingo::FileDigest::OfBytes("same bytes"), digest);
}

}  // namespace
