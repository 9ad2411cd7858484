/*
 * Path checks, confined deletes and file helpers are run here against real temporary folders. The
 * first tests feed strings to the pure checks; the later ones build small trees with Put, call the
 * helper, and read the result back with Get to see both what changed and what had to stay. Failure
 * cases look at the files afterwards as well as at the return value, because a refused operation
 * must leave the old content in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/platform/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first because ofstream does not make them. The temporary stream
// closes at the end of its statement, so the text is on disk when the function returns.
void Put(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The marker keeps a file that cannot be read apart from an empty one, which yields "".
std::string Get(const fs::path& path) { return engine::ReadFile(path).value_or("<missing>"); }

struct JoinCase {
  const char* label;
  std::string relative;
  bool accepted;
};

TEST(SafeJoin, ConfinesRelativePathsToTheBase) {
  const fs::path base = "/data/persist";
  const JoinCase cases[] = {
      {"plain", "version.txt", true},
      {"nested", "config/AllVersion.csv", true},
      {"utf-8 name", "\xe5\xa4\xb4\xe5\x83\x8f/a.png", true},
      {"dots inside a name", "a/...b/c..txt", true},
      {"longest segment", std::string(255, 'x'), true},
      {"parent", "..", false},
      {"parent first", "../x", false},
      {"parent inside", "a/../b", false},
      {"parent escaping", "a/../../x", false},
      {"current folder", "./a", false},
      {"absolute", "/etc/passwd", false},
      {"backslash", "a\\b", false},
      {"backslash parent", "..\\x", false},
      {"NUL", std::string("a\0b", 3), false},
      {"empty", "", false},
      {"empty segment", "a//b", false},
      {"trailing slash", "a/", false},
      {"segment too long", std::string(256, 'x'), false},
      {"path too long", [] {
         // Each round adds eight letters and a slash, so no segment comes near 255 characters and
         // only the total length can cause the refusal. The final "z" keeps the path from ending
         // in a slash, which would be refused for another reason.
         std::string s;
         while (s.size() <= engine::kMaxRelativePathLength) s += "abcdefgh/";
         return s + "z";
       }(),
       false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto joined = engine::SafeJoin(base, c.relative, &error);
    EXPECT_EQ(joined.has_value(), c.accepted) << c.label;
    // Testing joined as well avoids dereferencing an empty optional after the expectation above
    // has already failed.
    if (c.accepted && joined) {
      EXPECT_EQ(*joined, base / c.relative) << c.label;
    } else if (!c.accepted) {
      EXPECT_NE(error.find("unsafe path"), std::string::npos) << c.label << ": " << error;
      // The message may quote the path, and one case contains a NUL, which would cut the text
      // short wherever it is handled as a C string.
      EXPECT_EQ(error.find('\0'), std::string::npos) << c.label;
    }
  }
}

TEST(SafeJoin, BaseWithDotsOrTrailingSlashStillConfines) {
  auto joined = engine::SafeJoin("/data/./persist/", "a/b.txt");
  ASSERT_TRUE(joined);
  EXPECT_EQ(*joined, fs::path("/data/persist/a/b.txt"));
  // The target resolves to /data/persist2/x, whose text begins with /data/persist. A bare prefix
  // comparison would accept it, so the comparison has to respect segment borders.
  EXPECT_FALSE(engine::SafeJoin("/data/persist/", "../persist2/x"));
}

// The length bound is inclusive: 128 characters pass at a maximum of 128 and 129 do not. Dots are
// allowed characters, so "..." passes, while "." and ".." are refused as whole names because a
// file system gives them a meaning.
TEST(IsSafeId, AcceptsOnlyTheNarrowSetWithinTheBound) {
  struct Case {
    std::string id;
    std::size_t maxLength;
    bool safe;
  } cases[] = {
      {"abc", 128, true},
      {"Game_12.v-3", 128, true},
      {"...", 128, true},
      {std::string(128, 'a'), 128, true},
      {std::string(129, 'a'), 128, false},
      {"abcd", 3, false},
      {"", 128, false},
      {".", 128, false},
      {"..", 128, false},
      {"a/b", 128, false},
      {"a\\b", 128, false},
      {"a b", 128, false},
      {"a%2F", 128, false},
      {std::string("a\0", 2), 128, false},
      {"\xc3\xbc", 128, false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::IsSafeId(c.id, c.maxLength), c.safe) << "\"" << c.id << "\"";
}

TEST(PercentEncode, KeepsUnreservedAndEncodesTheRest) {
  EXPECT_EQ(engine::PercentEncode("Abc-1._~"), "Abc-1._~");
  EXPECT_EQ(engine::PercentEncode("a b/c?d=e&f#"), "a%20b%2Fc%3Fd%3De%26f%23");
  EXPECT_EQ(engine::PercentEncode("%"), "%25");
  // Encoding goes byte by byte, so a character of two UTF-8 bytes becomes two escapes, with
  // upper-case hex digits.
  EXPECT_EQ(engine::PercentEncode("\xc3\xbc"), "%C3%BC");
  // The explicit length is needed because a string built from the bare literal would stop at the
  // NUL and be empty.
  EXPECT_EQ(engine::PercentEncode(std::string("\0", 1)), "%00");
}

// Each test gets a base folder, a sibling folder outside it, and a link inside the base that leads
// to the sibling. The link gives a path that looks confined as text but leaves the base on disk.
class ConfinedDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(base / "keep.txt", "keep");
    Put(base / "dir/inner.txt", "inner");
    Put(outside / "victim.txt", "victim");
    fs::create_directory_symlink(outside, base / "link");
  }
  // Members are initialised in declaration order, and base and outside are built from root, so
  // root has to stay above them.
  testsupport::TempDir root;
  fs::path base = root / "base";
  fs::path outside = root / "outside";
  testsupport::LogCapture log;
};

TEST_F(ConfinedDelete, RefusesEveryPathThatLeavesTheBase) {
  for (std::string relative : {std::string("../outside/victim.txt"), (outside / "victim.txt").string(), std::string("link/victim.txt"),
                               std::string("dir/../../outside/victim.txt"), std::string("")}) {
    std::string error;
    EXPECT_FALSE(engine::DeleteFileConfined(base, relative, &error)) << relative;
    EXPECT_FALSE(engine::DeleteTreeConfined(base, relative, &error)) << relative;
    EXPECT_FALSE(error.empty()) << relative;
  }
  EXPECT_EQ(Get(outside / "victim.txt"), "victim");
  EXPECT_TRUE(engine::IsFile(base / "keep.txt"));
  // Five paths go through two delete functions, which makes ten refusals, each of them logged.
  EXPECT_GE(log.Count("refused"), 10);
}

TEST_F(ConfinedDelete, DeletesInsideTheBase) {
  EXPECT_FALSE(engine::DeleteFileConfined(base, "dir"));  // a folder is not a file
  EXPECT_TRUE(engine::IsFolder(base / "dir"));
  EXPECT_TRUE(engine::DeleteFileConfined(base, "keep.txt"));
  EXPECT_FALSE(engine::Exists(base / "keep.txt"));
  // Deleting a file that does not exist counts as success, since the wanted end state already
  // holds.
  EXPECT_TRUE(engine::DeleteFileConfined(base, "never-there.txt"));
  EXPECT_TRUE(engine::DeleteTreeConfined(base, "dir"));
  EXPECT_FALSE(engine::Exists(base / "dir"));
  // A link at the end of the path goes, what it points at stays.
  EXPECT_TRUE(engine::DeleteTreeConfined(base, "link"));
  // is_symlink examines the link itself; a check that followed it would ask about the outside
  // folder, which still exists.
  EXPECT_FALSE(fs::is_symlink(base / "link"));
  EXPECT_EQ(Get(outside / "victim.txt"), "victim");
}

TEST(FileHelpers, ReadExistsListAndMake) {
  testsupport::TempDir dir;
  const std::string binary("a\0b\xff\n", 5);
  Put(dir / "b.bin", binary);
  Put(dir / "a/x.txt", "x");
  fs::create_symlink(dir / "b.bin", dir / "c-link");

  EXPECT_EQ(engine::ReadFile(dir / "b.bin"), binary);
  std::string error;
  EXPECT_FALSE(engine::ReadFile(dir / "missing", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(engine::ReadFile(dir / "a", &error)) << "a folder is not a file";
  // The file has five bytes, so a cap of 4 refuses it and the cap of 5 below accepts it: the limit
  // is inclusive.
  EXPECT_FALSE(engine::ReadFile(dir / "b.bin", &error, 4)) << "over the cap";
  EXPECT_TRUE(engine::ReadFile(dir / "b.bin", &error, 5));
  // Nothing ever opens the other end of this FIFO, so an ordinary blocking open for reading would
  // hang the test here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(engine::ReadFile(dir / "fifo", &error)) << "a FIFO must not block the reader";

  EXPECT_TRUE(engine::Exists(dir / "a"));
  EXPECT_FALSE(engine::Exists(dir / "nope"));
  EXPECT_FALSE(engine::IsFile(dir / "a"));

  // With the FIFO gone the folder holds "a", "b.bin" and "c-link", yet two entries are expected:
  // the symbolic link is left out of the listing. The indexes below also rely on the entries
  // coming in name order.
  fs::remove(dir / "fifo");
  auto listing = engine::ListFolder(dir.Path());
  ASSERT_EQ(listing.size(), 2u);
  EXPECT_EQ(listing[0].name, "a");
  EXPECT_TRUE(listing[0].isFolder);
  EXPECT_EQ(listing[1].name, "b.bin");
  EXPECT_EQ(listing[1].size, 5u);
  EXPECT_TRUE(engine::ListFolder(dir / "nope", &error).empty());

  EXPECT_TRUE(engine::MakeFolders(dir / "p/q/r"));
  EXPECT_TRUE(engine::MakeFolders(dir / "p/q/r"));
  EXPECT_FALSE(engine::MakeFolders(dir / "b.bin/sub", &error));
}

TEST(FileHelpers, CopyFolderCopiesTheTreeAndHonoursOverwrite) {
  testsupport::TempDir dir;
  Put(dir / "src/a.txt", "a");
  Put(dir / "src/sub/deeper/b.txt", "b");
  Put(dir / "dst/a.txt", "old");
  Put(dir / "dst/other.txt", "other");

  std::string error;
  // The destination already has a.txt, so a copy without overwrite fails and leaves the old text
  // there.
  EXPECT_FALSE(engine::CopyFolder(dir / "src", dir / "dst", false, &error));
  EXPECT_EQ(Get(dir / "dst/a.txt"), "old");
  EXPECT_TRUE(engine::CopyFolder(dir / "src", dir / "dst", true, &error)) << error;
  EXPECT_EQ(Get(dir / "dst/a.txt"), "a");
  EXPECT_EQ(Get(dir / "dst/sub/deeper/b.txt"), "b");
  // The copy merges into the destination: files that the source does not have are kept.
  EXPECT_EQ(Get(dir / "dst/other.txt"), "other");
  EXPECT_FALSE(engine::CopyFolder(dir / "none", dir / "dst2", true, &error));
  // A destination inside the source would make the walk meet its own output, so it is refused, and
  // the check below confirms that the folder was not even created.
  EXPECT_FALSE(engine::CopyFolder(dir / "src", dir / "src/sub/copy", true, &error));
  EXPECT_FALSE(engine::CopyFolder(dir / "src", dir / "src", true, &error));
  EXPECT_FALSE(engine::Exists(dir / "src/sub/copy"));
  EXPECT_TRUE(engine::CopyFolder(dir / "src", dir / "src-copy", true, &error)) << "a sibling sharing a prefix is fine";
}

TEST(WriteFileAtomic, ReplacesWholeFilesAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  const fs::path file = dir / "deep/er/state.bin";
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::string_view("first")));
  EXPECT_EQ(Get(file), "first");
  ::chmod(file.c_str(), 0600);
  const std::vector<std::uint8_t> second = {0, 1, 2, 255};
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::span<const std::uint8_t>(second)));
  EXPECT_EQ(Get(file), std::string("\0\1\2\xff", 4));
  // The 0600 set above has to survive the rewrite. If the content is swapped in through a new
  // file, that file needs the old mode, or a private file would become readable by others.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::string_view()));
  EXPECT_EQ(Get(file), "");
  // The single entry is the file itself, so the three writes before this left no temporary behind.
  EXPECT_EQ(engine::ListFolder(file.parent_path()).size(), 1u);

  // A write that fails part-way (the storage is full) leaves the old content and no temporary file.
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::string_view("kept")));
  {
    // The limit of 1000 is below the 5000 bytes written, so the write breaks off part-way. The
    // enclosing block ends the limit before the checks and writes that follow.
    testsupport::FileSizeLimit limit(1000);
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(file, std::string(5000, 'x'), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  }
  EXPECT_EQ(Get(file), "kept");
  EXPECT_EQ(engine::ListFolder(file.parent_path()).size(), 1u);

  // A path under a file cannot be written; the existing file is untouched.
  std::string error;
  EXPECT_FALSE(engine::WriteFileAtomic(file / "sub.txt", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Get(file), "kept");
}

}  // namespace
