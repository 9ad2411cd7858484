/*
 * Checks how StoragePaths builds path texts for each platform and how it writes, replaces and
 * deletes files. The path test works on the made-up folders /data/p and /data/s and switches the
 * platform setting from case to case, while the file tests write below the fixture's Persistent()
 * folder, which they pass in themselves. The streaming folder is a setting shared beyond one test,
 * so it is saved at the start and put back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/StoragePaths.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "support/TableFixture.h"

namespace {

using bingo::StoragePaths;

class StoragePathsTest : public testsupport::TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    // Must be read before the override below, or TearDown would put "/data/s" back.
    savedStreaming_ = engine::Folders::Streaming();
    engine::Folders::SetPersistent("/data/p");
    engine::Folders::SetStreaming("/data/s");
  }
  void TearDown() override {
    engine::Folders::SetStreaming(savedStreaming_);
    TableFixture::TearDown();
  }
  std::filesystem::path savedStreaming_;
};

struct PathCase {
  std::string platform;
  std::string path;
  std::string persistent, withoutFile, streaming, name;
};

TEST_F(StoragePathsTest, HelpersFormatByPlatform) {
  const std::vector<PathCase> cases = {
      {"android", "a/b.csv", "file:///data/p/a/b.csv", "/data/p/a/b.csv", "/data/s/a/b.csv", "android"},
      {"ios", "a/b.csv", "file:///data/p/a/b.csv", "/data/p/a/b.csv", "file:///data/s/a/b.csv", "ios"},
      {"win", "a/b.csv", "file:///data/p/a/b.csv", "/data/p/a/b.csv", "file:///data/s/a/b.csv", "win"},
      {"android", "", "file:///data/p/", "/data/p/", "/data/s/", "android"},
      {"ios", "/x", "file:///data/p//x", "/data/p//x", "file:///data/s//x", "ios"},
      {"linux", "a", "", "", "", ""},
      {"", "a", "", "", "", ""},
      {"Android", "a", "", "", "", ""},
  };
  for (const auto& c : cases) {
    engine::Settings::Current().platform = c.platform;
    EXPECT_EQ(StoragePaths::GetPersistentDataPath(c.path), c.persistent) << c.platform << " " << c.path;
    EXPECT_EQ(StoragePaths::GetPersistentDataPathWithOutFile(c.path), c.withoutFile) << c.platform;
    EXPECT_EQ(StoragePaths::GetStreamingAssetsPath(c.path), c.streaming) << c.platform;
    EXPECT_EQ(StoragePaths::GetPlatformName(), c.name) << c.platform;
    EXPECT_EQ(StoragePaths::GetPERSISTENT_PATH_DATABASE(), "file://");
  }
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(StoragePathsTest, CreateFileReplacesWholeAndDeleteOfMissingIsNoError) {
  const std::string folder = Persistent().string();
  StoragePaths::CreateFile(folder, "sub/dir/f.bin", std::string_view("a much longer first content"), false);
  // Shorter than the first content on purpose: a write that did not cut the old file would leave
  // its tail behind.
  StoragePaths::CreateFile(folder, "sub/dir/f.bin", std::string_view("new"), false);
  EXPECT_EQ(ReadAll(Persistent() / "sub/dir/f.bin"), "new");
  const std::vector<std::uint8_t> bytes = {0, 1, 2};
  StoragePaths::CreateFile(folder, "sub/dir/f.bin", std::span<const std::uint8_t>(bytes), true);
  // The length is given because the content starts with a null byte; without it the literal would
  // end there and be an empty string.
  EXPECT_EQ(ReadAll(Persistent() / "sub/dir/f.bin"), std::string("\0\1\2", 3));

  StoragePaths::DeleteFile(folder, "sub/dir/f.bin");
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "sub/dir/f.bin"));
  EXPECT_NO_THROW(StoragePaths::DeleteFile(folder, "sub/dir/f.bin"));
  EXPECT_NO_THROW(StoragePaths::DeleteFile(folder + "/no/such/folder", "x"));
}

TEST_F(StoragePathsTest, CreateFileFailureReachesTheCaller) {
  const std::string folder = Persistent().string();
  // "plain" becomes a regular file, so using it as a folder below must fail.
  StoragePaths::CreateFile(folder, "plain", std::string_view("x"), false);
  EXPECT_THROW(StoragePaths::CreateFile(folder + "/plain", "child", std::string_view("y"), false), bingo::StorageError);
}

}  // namespace
