// The file and ZIP helpers: MyIO and MyIO.Zip, Helper's file statics and the loader's file
// operations, and the confinement of every path a script hands them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CoreFixture.h"
#include "core/Helper.h"
#include "core/LoadManager.h"
#include "core/MyIO.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Zip.h"
#include "scripting/ScriptEnv.h"

namespace fs = std::filesystem;

namespace {

using bingo::Helper;
using bingo::LoadManager;
using bingo::MyIO;
using bingo::StorageError;

// Runs the file and ZIP helpers on real folders below a temporary path and compares what is on
// disk afterwards. Write and Archive build the inputs, while Tree turns a folder into a map from
// relative path to content, so that two snapshots compare with one equality; a missing folder
// gives an empty map. The refusal tests take a snapshot before a call and expect the same one
// after it. The last test sends its paths through the Lua environment, where leaving the
// persistent folder must be an error; those before it call the C++ functions directly.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = it->path().lexically_relative(root).generic_string();
    // Tested first, because is_regular_file follows links and would take a link to a file for the
    // file itself.
    if (it->is_symlink()) {
      out[rel] = "<link>";
      it.disable_recursion_pending();
    } else if (it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      out[rel] = s.str();
    } else {
      // Folders get a key of their own, with a trailing slash, so an empty folder left behind also
      // makes two snapshots differ.
      out[rel + "/"] = "";
    }
  }
  return out;
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so the
// bytes are written and the file closed when the statement ends.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names are handed to the writer as given, so a test can ask for entries such as "../x". If the
// archive cannot be built, the result is an empty string.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& files) {
  engine::ZipWriter zip;
  for (const auto& [name, bytes] : files) zip.Add(name, bytes);
  return zip.ToBytes().value_or("");
}

class FileUtilities : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    P = persistent.string();
  }
  std::string P;
};

// Backslashes in entry names count as folder separators: "ui\main\a.lua.txt" has to replace the
// existing ui/main/a.lua.txt and not make a file with backslashes in its name.
TEST_F(FileUtilities, ExtractionMakesFoldersReplacesNamesAndKeepsTheRest) {
  Write(persistent / "t/keep.txt", "kept");
  Write(persistent / "t/ui/main/a.lua.txt", "old");
  Write(persistent / "a.zip", Archive({{"ui\\main\\a.lua.txt", "new"}, {"ui/b.txt", "b"}, {"naïve/ü.txt", "utf8"}}));
  MyIO::Zip::Decompression(P + "/a.zip", P + "/t");
  // Indexing the map gives an empty string for an absent path, so the comparisons below also fail
  // when a file was not written.
  auto tree = Tree(persistent / "t");
  EXPECT_EQ(tree["ui/main/a.lua.txt"], "new");
  EXPECT_EQ(tree["ui/b.txt"], "b");
  EXPECT_EQ(tree["naïve/ü.txt"], "utf8");
  EXPECT_EQ(tree["keep.txt"], "kept");
}

// Each archive begins with the valid entry ok.txt. If entries were checked one at a time during
// extraction, ok.txt would already be on disk at the refusal and the snapshots would differ.
TEST_F(FileUtilities, EscapingEntriesLinksAndFolderEntriesRefuseTheWholeArchive) {
  const fs::path scratch = temp->Path() / "link.zip";
  {
    int code = 0;
    // Built with libzip directly, because Archive takes only names and bytes and a link entry also
    // needs its file mode set.
    zip_t* za = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(za);
    // libzip does not copy these buffers and reads them when the archive is closed, so they have
    // to live until zip_close.
    static const char kOk[] = "ok";
    static const char kTarget[] = "/etc/passwd";
    zip_file_add(za, "ok.txt", zip_source_buffer(za, kOk, 2, 0), 0);
    zip_int64_t link = zip_file_add(za, "evil", zip_source_buffer(za, kTarget, sizeof kTarget - 1, 0), 0);
    // For a Unix entry the file mode sits in the upper 16 bits of the attributes. S_IFLNK makes
    // the entry a link, and its bytes are then the target path.
    zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(link), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    ASSERT_EQ(zip_close(za), 0);
  }
  struct Case {
    const char* what;
    std::string archive;
  };
  const Case cases[] = {
      {"parent entry", Archive({{"ok.txt", "ok"}, {"../x", "x"}})},
      {"absolute entry", Archive({{"ok.txt", "ok"}, {(temp->Path() / "abs.txt").string(), "x"}})},
      {"backslash parents", Archive({{"ok.txt", "ok"}, {"a\\..\\..\\x", "x"}})},
      {"link entry", engine::ReadFile(scratch).value_or("")},
      {"folder entry", Archive({{"ok.txt", "ok"}, {"dir/", ""}})},
  };
  Write(persistent / "t/keep.txt", "kept");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(persistent / "a.zip", c.archive);
    // Taken after a.zip is written, because the archive lies inside the folder being compared.
    const auto before = Tree(persistent);
    EXPECT_THROW(MyIO::Zip::Decompression(P + "/a.zip", P + "/t"), StorageError);
    EXPECT_EQ(Tree(persistent), before);
    // Seen from the target folder t, both "../x" and "a\..\..\x" lead to this path. The next check
    // looks in the temporary folder itself.
    EXPECT_FALSE(fs::exists(persistent / "x"));
    EXPECT_FALSE(fs::exists(temp->Path() / "x"));
  }
}

// Entry names are relative to the listed folder, so src/c/d.txt is stored as c/d.txt.
// CompressionDirectory also drops the folder named by its second argument: with "android",
// src/x/android/y.bin is stored as x/y.bin.
TEST_F(FileUtilities, CompressionNamesEntriesBelowTheBaseAndSkipsMetaFiles) {
  Write(persistent / "src/c/d.txt", "d");
  Write(persistent / "src/c/d.txt.meta", "meta");
  Write(persistent / "src/x/android/y.bin", "y");
  // An empty list writes nothing; the five-argument form writes an empty archive.
  MyIO::Zip::Compression(P + "/none.zip", 6, {});
  EXPECT_FALSE(fs::exists(persistent / "none.zip"));
  MyIO::Zip::CompressionDirectory(P + "/src", "android", P + "/empty.zip", 6, {});
  ASSERT_TRUE(fs::exists(persistent / "empty.zip"));
  auto empty = engine::ZipReader::OpenFile(persistent / "empty.zip");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Entries().empty());

  MyIO::Zip::Compression(P + "/all.zip", 6, {P + "/src"});
  auto all = engine::ZipReader::OpenFile(persistent / "all.zip");
  ASSERT_TRUE(all);
  std::vector<std::string> names;
  for (const auto& e : all->Entries()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c/d.txt", "x/android/y.bin"}));

  MyIO::Zip::CompressionDirectory(P + "/src", "android", P + "/platform.zip", 6, {P + "/src"});
  auto platform = engine::ZipReader::OpenFile(persistent / "platform.zip");
  ASSERT_TRUE(platform);
  names.clear();
  for (const auto& e : platform->Entries()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c/d.txt", "x/y.bin"}));
  EXPECT_EQ(*platform->Read("x/y.bin"), "y");
}

// The two folder copies differ in depth: MyIO::Copy puts the source folder itself into the target,
// giving d/res/a.txt, while Zip::CopyFolder puts only its contents there, giving out/sub/b.txt.
TEST_F(FileUtilities, FolderCopiesRenamesAndTheirFailures) {
  Write(persistent / "res/a.txt", "a");
  Write(persistent / "res/a.txt.meta", "m");
  Write(persistent / "res/sub/b.txt", "b");
  MyIO::Copy(P + "/res", P + "/d");
  auto tree = Tree(persistent / "d");
  EXPECT_EQ(tree["res/a.txt"], "a");
  EXPECT_EQ(tree["res/sub/b.txt"], "b");
  EXPECT_EQ(tree.count("res/a.txt.meta"), 0u);
  // Without overwrite an existing target fails the copy; with it the file is replaced.
  Write(persistent / "res/a.txt", "a2");
  EXPECT_THROW(MyIO::Copy(P + "/res", P + "/d"), StorageError);
  MyIO::Copy(P + "/res", P + "/d", true);
  EXPECT_EQ(Tree(persistent / "d")["res/a.txt"], "a2");

  Write(persistent / "r/a.lua", "1");
  Write(persistent / "r/b.txt", "2");
  Write(persistent / "r/c.meta", "3");
  Write(persistent / "r/s/e.lua", "4");
  MyIO::GetDirs(P + "/r", ".txt");
  tree = Tree(persistent / "r");
  EXPECT_EQ(tree["a.txt"], "1");
  EXPECT_EQ(tree["b.txt"], "2");
  EXPECT_EQ(tree["c.meta"], "3");
  EXPECT_EQ(tree["s/e.txt"], "4");

  // Caught by hand because the exact message matters, and EXPECT_THROW checks only the type.
  // ADD_FAILURE covers the case that nothing is thrown.
  try {
    MyIO::Zip::CopyFolder(P + "/missing", P + "/out");
    ADD_FAILURE() << "no error";
  } catch (const StorageError& e) {
    EXPECT_STREQ(e.what(), "源目录不存在！");
  }
  MyIO::Zip::CopyFolder(P + "/res", P + "/out");
  EXPECT_EQ(Tree(persistent / "out")["sub/b.txt"], "b");
}

TEST_F(FileUtilities, HelperAndLoaderFileOperations) {
  Helper::CreatFile(P + "/f.txt", "first");
  Helper::CreatFile(P + "/f.txt", "second");
  EXPECT_EQ(Tree(persistent)["f.txt"], "second");
  EXPECT_EQ(Helper::GetMD5HashFromFile(P + "/f.txt"), engine::Md5Hex(std::string_view("second")));
  // A missing file gives an empty hash and a log line, not an exception, so callers have to test
  // for the empty string.
  EXPECT_EQ(Helper::GetMD5HashFromFile(P + "/missing.txt"), "");
  EXPECT_TRUE(log.Contains("GetMD5HashFromFile() fail,error:"));

  Write(persistent / "g/a.txt", "a");
  Write(persistent / "g/skip.zip", "z");
  Write(persistent / "g/s/b.txt", "b");
  std::vector<std::string> list;
  // The list holds the extensions to leave out, not those to find.
  Helper::GetFiles(P + "/g", list, {".zip"});
  EXPECT_EQ(list, (std::vector<std::string>{P + "/g/a.txt", P + "/g/s/b.txt"}));
  // No filter is passed here, and still skip.zip must be absent from the copy.
  Helper::CopyDirectory(P + "/g", P + "/h");
  auto tree = Tree(persistent / "h");
  EXPECT_EQ(tree["a.txt"], "a");
  EXPECT_EQ(tree["s/b.txt"], "b");
  EXPECT_EQ(tree.count("skip.zip"), 0u);
  // The list names what to keep: "skip" saves skip.zip although it lacks the extension. The exact
  // comparison also shows that the folder s is gone, since Tree would list it even when empty.
  Helper::DelectDir(P + "/g", {"skip"});
  EXPECT_EQ(Tree(persistent / "g"), (std::map<std::string, std::string>{{"skip.zip", "z"}}));

  // Missing folders are created on the way, and empty content still gives a file, of 0 bytes.
  LoadManager::CreateFile(P + "/new/folder", "zero.bin", std::string_view());
  ASSERT_TRUE(fs::exists(persistent / "new/folder/zero.bin"));
  EXPECT_EQ(fs::file_size(persistent / "new/folder/zero.bin"), 0u);
  EXPECT_EQ(LoadManager::GetFileMD5Hash(P + "/missing"), "");
  // This hash has 16 characters, half the 32 hex digits of a full MD5, so it cannot be compared
  // with the one from Helper.
  EXPECT_EQ(LoadManager::GetFileMD5Hash(P + "/f.txt").size(), 16u);
  LoadManager::DeleteFile(P, "nothing.txt");  // a missing file is no error
  LoadManager::deleteDirs(P + "/new");
  EXPECT_FALSE(fs::exists(persistent / "new"));

  const std::string archive = Archive({{"x/y.txt", "y"}});
  // The archive file u.zip must be gone after a successful extraction, and also after the
  // exception for bytes that are no archive.
  EXPECT_TRUE(LoadManager::LoadStringAssets(P + "/u", P + "/u.zip", archive));
  EXPECT_EQ(Tree(persistent / "u")["x/y.txt"], "y");
  EXPECT_FALSE(fs::exists(persistent / "u.zip"));
  EXPECT_THROW(LoadManager::LoadStringAssets(P + "/u", P + "/u.zip", "not an archive"), StorageError);
  EXPECT_FALSE(fs::exists(persistent / "u.zip"));
}

// There are three ways out of P: a parent step, an absolute path and a link inside P that points
// outside. The linked path looks harmless as text, so checking the string alone would let it pass.
TEST_F(FileUtilities, ScriptPathsThatLeaveThePersistentFolderAreLuaErrorsAndTouchNothing) {
  fs::create_directories(temp->Path() / "outside");
  Write(temp->Path() / "outside/victim.txt", "victim");
  fs::create_directory_symlink(temp->Path() / "outside", persistent / "linked");
  Write(persistent / "mine/a.txt", "a");
  Write(persistent / "arch.zip", Archive({{"z.txt", "z"}}));
  const auto beforeOutside = Tree(temp->Path() / "outside");
  const auto before = Tree(persistent);
  const std::string escape = P + "/../outside";
  const std::string absolute = (temp->Path() / "outside").string();
  const std::string linked = P + "/linked";
  struct Call {
    const char* what;
    std::string lua;  // %s is each refused folder
  };
  // The other path arguments lie inside P, so the folder put in for %s is the one that must be
  // refused.
  const Call calls[] = {
      {"Helper.CreatFile", "Helper.CreatFile('%s/new.txt', ByteArray(0))"},
      {"Helper.Copy", "Helper.Copy('" + P + "/mine/a.txt', '%s/copy.txt')"},
      {"Helper.CopyDirectory", "Helper.CopyDirectory('" + P + "/mine', '%s')"},
      {"Helper.DelectDir", "Helper.DelectDir('%s', {})"},
      {"MyIO.Copy", "MyIO.Copy('" + P + "/mine', '%s')"},
      {"MyIO.GetDirs", "MyIO.GetDirs('%s', '.bin')"},
      {"MyIO.Zip.Decompression", "MyIO.Zip.Decompression('" + P + "/arch.zip', '%s')"},
      {"MyIO.Zip.Compression", "MyIO.Zip.Compression('%s/out.zip', 6, {'" + P + "/mine'})"},
      {"MyIO.Zip.CopyFolder", "MyIO.Zip.CopyFolder('" + P + "/mine', '%s')"},
      {"LoadManager.deleteDirs", "LoadManager.deleteDirs('%s')"},
      {"LoadAssetBundle2.SaveAsset2LocalFile",
       "LoadAssetBundle2.Instance:SaveAsset2LocalFile('%s', 'b.respak', ByteArray(0), 0)"},
  };
  for (const auto& call : calls) {
    for (const std::string& folder : {escape, absolute, linked}) {
      std::string lua = call.lua;
      // Replaces the first %s only, so each call text needs exactly one. Without any, find gives
      // npos and replace throws.
      lua.replace(lua.find("%s"), 2, folder);
      SCOPED_TRACE(lua);
      auto result = bingo::ScriptEnv::Shared().DoString(lua, "confined", "confined: ");
      EXPECT_FALSE(result.ok);
      // The text is checked as well, because a misspelt name in the Lua line would also make ok
      // false.
      EXPECT_NE(result.error.find("refused"), std::string::npos) << result.error;
      EXPECT_EQ(Tree(temp->Path() / "outside"), beforeOutside);
      EXPECT_EQ(Tree(persistent), before);
    }
  }
  // Inside P the same calls work.
  auto ok = bingo::ScriptEnv::Shared().DoString("Helper.CreatFile('" + P + "/mine/new.txt', ByteArray(0))", "ok", "ok: ");
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_TRUE(fs::exists(persistent / "mine/new.txt"));
  // Reading may also use the read-only data folder, and nothing else.
  auto read = bingo::ScriptEnv::Shared().DoString("return Helper.GetMD5HashFromFile('" + absolute + "/victim.txt')",
                                                  "read", "read: ");
  // The file exists and is only read, yet the call must fail, because the folder is neither P nor
  // the data folder.
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.error.find("refused"), std::string::npos) << read.error;
}

}  // namespace
