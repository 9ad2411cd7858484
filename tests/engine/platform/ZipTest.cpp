#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Zip.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Get(const fs::path& path) { return engine::ReadFile(path).value_or("<missing>"); }

// Every file, folder and link below root with its content, to compare a tree before and after.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    auto rel = it->path().lexically_relative(root).string();
    if (it->is_symlink())
      out[rel] = "<link " + fs::read_symlink(it->path()).string() + ">";
    else if (it->is_directory())
      out[rel] = "<folder>";
    else
      out[rel] = Get(it->path());
  }
  return out;
}

// Anything left beside the target by an extraction.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".unzip-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& files, int level = 6) {
  engine::ZipWriter writer(level);
  for (const auto& [name, bytes] : files) writer.Add(name, bytes);
  auto bytes = writer.ToBytes();
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

// An archive with a symbolic-link entry, as a Unix zip tool writes it.
std::string ZipWithLink(const fs::path& scratch) {
  int code = 0;
  zip_t* za = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  EXPECT_TRUE(za);
  static const char kPayload[] = "hello";
  static const char kTarget[] = "/etc/passwd";
  zip_file_add(za, "ok.txt", zip_source_buffer(za, kPayload, 5, 0), 0);
  zip_int64_t link = zip_file_add(za, "evil", zip_source_buffer(za, kTarget, sizeof kTarget - 1, 0), 0);
  zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(link), 0, ZIP_OPSYS_UNIX,
                                   static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  EXPECT_EQ(zip_close(za), 0);
  return engine::ReadFile(scratch).value_or("");
}

// The archive with the uncompressed size of one entry rewritten in its local and its central header,
// the data and CRC left as they are: an entry that holds more (or less) than it declares.
std::string WithDeclaredSize(std::string archive, const std::string& name, std::uint32_t size) {
  struct Header {
    std::string_view signature;
    std::size_t sizeAt, nameLengthAt, nameAt;
  };
  const Header headers[] = {{{"PK\x03\x04", 4}, 22, 26, 30}, {{"PK\x01\x02", 4}, 24, 28, 46}};
  auto byteAt = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(archive[at])); };
  int patched = 0;
  for (const Header& h : headers) {
    for (std::size_t at = archive.find(h.signature); at != std::string::npos; at = archive.find(h.signature, at + 4)) {
      if (at + h.nameAt + name.size() > archive.size()) break;
      std::size_t nameLength = byteAt(at + h.nameLengthAt) | byteAt(at + h.nameLengthAt + 1) << 8;
      if (nameLength != name.size() || archive.compare(at + h.nameAt, name.size(), name) != 0) continue;
      for (std::size_t k = 0; k < 4; ++k) archive[at + h.sizeAt + k] = static_cast<char>(size >> (8 * k) & 0xff);
      ++patched;
    }
  }
  EXPECT_EQ(patched, 2) << "local and central header of " << name;
  return archive;
}

TEST(ZipWriterAndReader, RoundTripFromMemoryAndFile) {
  std::string binary(200'000, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 % 251);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"version.txt", "1.4.0"},
      {"config/AllVersion.csv", "a,b\n1,2\n"},
      {"\xe5\xa4\xb4\xe5\x83\x8f/a.png", binary},
      {"empty.txt", ""},
  };
  testsupport::TempDir dir;
  for (int level : {0, 9}) {
    SCOPED_TRACE(level);
    engine::ZipWriter writer(level);
    for (const auto& [name, bytes] : files) writer.Add(name, bytes);
    ASSERT_TRUE(writer.Save(dir / "a.zip"));
    auto fromFile = engine::ZipReader::OpenFile(dir / "a.zip");
    auto fromBytes = engine::ZipReader::OpenBytes(*writer.ToBytes());
    ASSERT_TRUE(fromFile && fromBytes);
    for (auto* reader : {&*fromFile, &*fromBytes}) {
      ASSERT_EQ(reader->Entries().size(), files.size());
      for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& entry = reader->Entries()[i];
        EXPECT_EQ(entry.name, files[i].first);
        EXPECT_EQ(entry.size, files[i].second.size());
        EXPECT_FALSE(entry.isFolder || entry.isSymlink);
        EXPECT_EQ(reader->Read(files[i].first), files[i].second);
      }
      EXPECT_EQ(reader->Read(std::uint64_t{1}), files[1].second);
      EXPECT_FALSE(reader->Find("nope"));
      std::string error;
      EXPECT_FALSE(reader->Read("nope", &error));
      EXPECT_FALSE(reader->Read(std::uint64_t{99}, &error));
      EXPECT_FALSE(reader->Read(files[2].first, &error, 1000)) << "over the read cap";
      EXPECT_NE(error.find("cap"), std::string::npos);
    }
    if (level == 9) {
      EXPECT_LT(fs::file_size(dir / "a.zip"), binary.size());
    }
  }
}

// A declared size is a promise the data must keep: reading stops at it, so an entry that expands
// past it (a small header over a large stream) never hands on more than it declared.
TEST(ZipWriterAndReader, AnEntryHoldingMoreThanItDeclaresIsRefusedAtItsDeclaredSize) {
  const std::string big(300'000, 'b');
  for (int level : {0, 9}) {
    SCOPED_TRACE(level);
    auto reader = engine::ZipReader::OpenBytes(WithDeclaredSize(Zip({{"big.bin", big}}, level), "big.bin", 100));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->Entries().at(0).size, 100u);
    std::uint64_t handedOn = 0;
    std::string error;
    EXPECT_FALSE(reader->ReadTo(
        0,
        [&](std::string_view chunk) {
          handedOn += chunk.size();
          return true;
        },
        &error));
    EXPECT_LE(handedOn, 100u);
    EXPECT_NE(error.find("more data than its declared size"), std::string::npos) << error;
    EXPECT_FALSE(reader->Read("big.bin", &error));
  }
  // The opposite lie: less data than declared.
  auto shortReader = engine::ZipReader::OpenBytes(WithDeclaredSize(Zip({{"big.bin", big}}), "big.bin", 400'000));
  ASSERT_TRUE(shortReader);
  std::string error;
  EXPECT_FALSE(shortReader->Read("big.bin", &error));
  EXPECT_NE(error.find("less data than its declared size"), std::string::npos) << error;
}

TEST(ZipWriterAndReader, FolderAndEmptyArchives) {
  testsupport::TempDir dir;
  Put(dir / "src/c/d.txt", "d");
  Put(dir / "src/a.txt", "a");
  fs::create_directories(dir / "src/empty");
  engine::ZipWriter writer;
  ASSERT_TRUE(writer.AddFolder(dir / "src", "pre/"));
  ASSERT_TRUE(writer.Save(dir / "folder.zip"));
  auto reader = engine::ZipReader::OpenFile(dir / "folder.zip");
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->Entries().size(), 2u);
  EXPECT_EQ(reader->Entries()[0].name, "pre/a.txt");
  EXPECT_EQ(reader->Entries()[1].name, "pre/c/d.txt");
  EXPECT_EQ(reader->Read("pre/c/d.txt"), "d");

  ASSERT_TRUE(engine::ZipWriter().Save(dir / "empty.zip"));
  auto empty = engine::ZipReader::OpenFile(dir / "empty.zip");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Entries().empty());

  std::string error;
  EXPECT_FALSE(engine::ZipReader::OpenBytes(std::string("not a zip archive at all"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::ZipReader::OpenFile(dir / "missing.zip", &error));
}

TEST(ZipWriterAndReader, AFixedTimeStampStandsOnEveryEntryWhateverTheSource) {
  testsupport::TempDir dir;
  Put(dir / "file.txt", "from a file");
  const std::time_t stamp = 1577836800;  // even seconds: the archive's time field keeps two-second steps
  fs::last_write_time(dir / "file.txt", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  engine::ZipWriter writer;
  writer.SetTimeStamp(stamp);
  writer.Add("memory.txt", "from memory");
  writer.AddFile("file.txt", dir / "file.txt");
  ASSERT_TRUE(writer.Save(dir / "stamped.zip"));
  int code = 0;
  zip_t* archive = zip_open((dir / "stamped.zip").c_str(), ZIP_RDONLY, &code);
  ASSERT_NE(archive, nullptr);
  for (zip_uint64_t i = 0; i < 2; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(archive, i, 0, &st), 0);
    EXPECT_EQ(st.mtime, stamp) << st.name;
  }
  zip_discard(archive);
}

class ZipExtract : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(target / "version.txt", "1.3.0");
    Put(target / "config/Mod_Ip.csv", "old ip");
    Put(target / "Game/12/pack.respak", "downloaded");
    Put(root / "outside.txt", "outside");
  }
  testsupport::TempDir root;
  fs::path target = root / "persist";
  testsupport::LogCapture log;
};

TEST_F(ZipExtract, IntoAMissingTargetCreatesTheTree) {
  fs::path fresh = root / "fresh";
  auto result = engine::ExtractZipBytes(
      Zip({{"a.txt", "A"}, {"x/y/z.bin", std::string(70'000, 'z')}, {"x/", ""}, {"\xe5\xa4\xb4/p.png", "p"}}), fresh);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.files, 3u);
  EXPECT_EQ(result.bytes, 70'002u);
  EXPECT_EQ(Get(fresh / "a.txt"), "A");
  EXPECT_EQ(Get(fresh / "\xe5\xa4\xb4" / "p.png"), "p");
  EXPECT_EQ(Get(fresh / "x/y/z.bin"), std::string(70'000, 'z'));
  EXPECT_TRUE(Leftovers(root.Path()).empty());
}

TEST_F(ZipExtract, OverAnExistingTargetReplacesSameNamesAndKeepsTheRest) {
  testsupport::TempDir scratch;
  engine::ZipWriter writer;
  writer.Add("version.txt", "1.5.0");
  writer.Add("config/Mod_Ip.csv", "new ip");
  writer.Add("config/LoadCSVControl.csv", "list");
  writer.Add("LuaScript/", "");
  ASSERT_TRUE(writer.Save(scratch / "assets.zip"));
  auto result = engine::ExtractZip(scratch / "assets.zip", target);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(Get(target / "version.txt"), "1.5.0");
  EXPECT_EQ(Get(target / "config/Mod_Ip.csv"), "new ip");
  EXPECT_EQ(Get(target / "config/LoadCSVControl.csv"), "list");
  EXPECT_EQ(Get(target / "Game/12/pack.respak"), "downloaded");
  EXPECT_TRUE(engine::IsFolder(target / "LuaScript"));
  EXPECT_TRUE(Leftovers(root.Path()).empty());
}

TEST_F(ZipExtract, ClearsAStagingFolderLeftByAKilledRun) {
  Put(root / ".persist.unzip-Ab12Cd/files/version.txt", "half");
  Put(root / ".persist.unzip-keep", "not a staging folder");
  Put(root / ".other.unzip-Ab12Cd/x", "another target's");
  ASSERT_TRUE(engine::ExtractZipBytes(Zip({{"a.txt", "a"}}), target));
  EXPECT_FALSE(fs::exists(root / ".persist.unzip-Ab12Cd"));
  EXPECT_TRUE(fs::exists(root / ".persist.unzip-keep"));
  EXPECT_TRUE(fs::exists(root / ".other.unzip-Ab12Cd/x"));
}

TEST_F(ZipExtract, BackslashSeparatorsWhenAsked) {
  const auto bytes = Zip({{"ui\\main\\a.lua.txt", "lua"}});
  EXPECT_FALSE(engine::ExtractZipBytes(bytes, target));
  engine::ZipLimits limits;
  limits.backslashIsSeparator = true;
  ASSERT_TRUE(engine::ExtractZipBytes(bytes, target, limits));
  EXPECT_EQ(Get(target / "ui/main/a.lua.txt"), "lua");
}

TEST_F(ZipExtract, DigestsOfTheWrittenFilesWhenAsked) {
  const std::string big(200'000, 'q');  // several read chunks
  // By the name the file has below the target; a folder entry has none.
  const auto bytes = Zip({{"a.txt", "later"}, {"ui\\b.lua.txt", big}, {"e/", ""}});
  EXPECT_TRUE(engine::ExtractZipBytes(bytes, root / "plain").digests.empty());
  engine::ZipLimits limits;
  limits.backslashIsSeparator = true;
  limits.digestFiles = true;
  auto result = engine::ExtractZipBytes(bytes, target, limits);
  ASSERT_TRUE(result) << result.error;
  const std::map<std::string, std::string> expected = {{"a.txt", engine::Sha256Hex(std::string_view("later"))},
                                                       {"ui/b.lua.txt", engine::Sha256Hex(big)}};
  EXPECT_EQ(result.digests, expected);
  EXPECT_EQ(Get(target / "a.txt"), "later");
}

TEST_F(ZipExtract, AViewIsReadWhereItLies) {
  const std::string bytes = Zip({{"a.txt", "A"}, {"b/c.txt", "C"}});
  auto reader = engine::ZipReader::OpenView(bytes);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Read("b/c.txt"), "C");
  ASSERT_TRUE(engine::ExtractZip(*reader, target));
  EXPECT_EQ(Get(target / "a.txt"), "A");
  std::string error;
  EXPECT_FALSE(engine::ZipReader::OpenView("not an archive", &error));
  EXPECT_NE(error.find("(memory)"), std::string::npos);
}

TEST_F(ZipExtract, RefusedArchivesLeaveTheTargetExactlyAsItWas) {
  testsupport::TempDir scratch;
  std::string stored = Zip({{"first.txt", "fine"}, {"second.txt", "PAYLOAD-WITH-A-CRC"}}, 0);
  std::string badCrc = stored;
  auto at = badCrc.find("PAYLOAD");
  ASSERT_NE(at, std::string::npos);
  badCrc[at] = 'Q';

  engine::ZipLimits small;
  small.maxEntryBytes = 1000;
  small.maxTotalBytes = 1500;
  small.maxEntries = 3;
  engine::ZipLimits noFolders;
  noFolders.refuseFolderEntries = true;

  struct Case {
    const char* label;
    std::string archive;
    engine::ZipLimits limits;
    const char* reason;
  } cases[] = {
      {"parent entry", Zip({{"ok.txt", "x"}, {"../x", "escape"}}), {}, "../x"},
      {"parent inside", Zip({{"a/../../outside.txt", "escape"}}), {}, "a/../../outside.txt"},
      {"absolute entry", Zip({{(root / "outside.txt").string(), "overwritten"}}), {}, "absolute"},
      {"symbolic link entry", ZipWithLink(scratch / "link.zip"), {}, "symbolic link"},
      {"bad CRC", badCrc, {}, "CRC"},
      {"more data than declared",
       WithDeclaredSize(Zip({{"ok.txt", "fine"}, {"bomb.bin", std::string(300'000, 'z')}}), "bomb.bin", 10), {},
       "more data than its declared size"},
      {"entry over the cap", Zip({{"a.txt", "a"}, {"big.bin", std::string(1001, 'b')}}), small, "entry cap"},
      {"total over the cap",
       Zip({{"a.bin", std::string(800, 'a')}, {"b.bin", std::string(800, 'b')}}), small, "in total"},
      {"too many entries", Zip({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}), small, "entries"},
      {"folder entry refused", Zip({{"a.txt", "a"}, {"dir/", ""}}), noFolders, "folder entry"},
      {"backslash name", Zip({{"..\\x", "escape"}}), {}, "backslash"},
      {"file where the target has a folder", Zip({{"version.txt", "v"}, {"Game", "file"}}), {}, "folder in the target"},
      {"folder where the target has a file", Zip({{"version.txt/x", "x"}}), {}, "file"},
      {"not an archive", std::string("PK\x03\x04 broken", 11), {}, ""},
  };
  const auto before = Snapshot(target);
  const auto outsideBefore = Get(root / "outside.txt");
  // Everything an escaping entry could reach from the target or its staging folder lies in root.
  const auto rootBefore = Snapshot(root.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    log.Clear();
    auto result = engine::ExtractZipBytes(c.archive, target, c.limits);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_EQ(log.Count("refused"), 1);
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_EQ(Get(root / "outside.txt"), outsideBefore);
    EXPECT_EQ(Snapshot(root.Path()), rootBefore);
    EXPECT_TRUE(Leftovers(root.Path()).empty());
  }
  // The unaltered archive of the CRC case extracts: the refusal was the altered byte.
  EXPECT_TRUE(engine::ExtractZipBytes(stored, target));
}

TEST_F(ZipExtract, NeverWritesThroughALinkInTheTarget) {
  testsupport::TempDir elsewhere;
  fs::create_directory_symlink(elsewhere.Path(), target / "linked");
  const auto before = Snapshot(target);
  auto result = engine::ExtractZipBytes(Zip({{"linked/planted.txt", "x"}}), target);
  EXPECT_FALSE(result);
  EXPECT_FALSE(fs::exists(elsewhere / "planted.txt"));
  EXPECT_EQ(Snapshot(target), before);
  EXPECT_TRUE(Leftovers(root.Path()).empty());
}

TEST_F(ZipExtract, AWriteThatFailsLeavesTheTargetAsItWas) {
  // A file-size limit makes the write of the large entry fail as a full storage would.
  const auto archive = Zip({{"version.txt", "1.5.0"}, {"big.bin", std::string(300'000, 'b')}});
  const auto before = Snapshot(target);
  engine::ZipResult result;
  {
    testsupport::FileSizeLimit limit(100'000);
    result = engine::ExtractZipBytes(archive, target);
  }
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("cannot write"), std::string::npos) << result.error;
  EXPECT_EQ(Snapshot(target), before);
  EXPECT_TRUE(Leftovers(root.Path()).empty());
}

// Marks a file immutable for the guard's lifetime, so that even root cannot rename over it: the one
// way to make a move fail after every check has passed. False when the file system has no such flag.
class Immutable {
 public:
  explicit Immutable(const fs::path& path) : path_(path) { set_ = Flag(true); }
  ~Immutable() {
    if (set_) Flag(false);
  }
  bool IsSet() const { return set_; }

 private:
  bool Flag(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  fs::path path_;
  bool set_ = false;
};

TEST_F(ZipExtract, AMoveThatFailsPutsBackEverythingMovedBeforeIt) {
  Put(target / "zz/locked.txt", "locked");
  const auto before = Snapshot(target);
  Immutable locked(target / "zz/locked.txt");
  if (!locked.IsSet()) GTEST_SKIP() << "no immutable flag here (needs root on ext4 or alike)";
  // Moves run in name order: a new folder goes in whole, a file is replaced, then the locked file
  // cannot be replaced and both earlier moves must be undone.
  auto result = engine::ExtractZipBytes(
      Zip({{"version.txt", "1.5.0"}, {"new/dir/c.txt", "c"}, {"zz/locked.txt", "unlocked"}}), target);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("zz/locked.txt"), std::string::npos) << result.error;
  EXPECT_EQ(Snapshot(target), before);
  EXPECT_TRUE(Leftovers(root.Path()).empty());
}

}  // namespace
