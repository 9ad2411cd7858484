// The install transaction: staged files reach the persistent folder only through a commit, a refused
// or failed step leaves the installed files as they were, and recovery after a kill gives the old
// install or the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Zip.h"
#include "resources/StagedInstall.h"
#include "support/DigestSigner.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using bingo::StagedInstall;

// Maps each regular file's relative path to the digest of its bytes, so two snapshots are equal
// only if the same files hold the same content. Empty folders do not appear, which is why tests
// check folders such as ".install" separately.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  // The directory iterator would throw on a missing root; an empty map lets callers treat it as a
  // tree without files.
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // generic_string gives forward slashes on every platform, so keys match literals such as
    // "config/a.csv".
    out[e.path().lexically_relative(root).generic_string()] = engine::Sha256Hex(s.str());
  }
  return out;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Works on a small installed tree in a temporary folder, without the engine world. P is the
// install root and lies one level below the temporary directory, so files that escape from it can
// be detected beside it.
class StagedInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    P = dir.Path() / "persist";
    fs::create_directories(P);
    Write(P / "version.txt", "1.0.0");
    Write(P / "config/a.csv", "old a");
    Write(P / "config/keep.csv", "kept");
  }
  // The step observer is static and may hold a lambda that refers to a test's locals, so static
  // state is reset here, even when a fatal assertion ended the test early.
  void TearDown() override { StagedInstall::ResetForTests(); }

  // Builds a signed list of these names and bytes and parses it back with the signer's public key.
  // The signer is shared by all calls within a test, and the archive test relies on a name added
  // again taking its newer bytes.
  std::optional<bingo::DigestList> Listed(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) signer.Add(name, bytes);
    std::string why;
    auto list = bingo::DigestList::Parse(signer.Build("2.0.0"), signer.PublicKeyHex(), &why);
    // Worth checking here because an empty optional passed to Begin means "no list", and the
    // transaction would then run without digest checks.
    EXPECT_TRUE(list) << why;
    return list;
  }

  testsupport::TempDir dir;
  testsupport::DigestSigner signer;
  testsupport::LogCapture log;
  fs::path P;
};

TEST_F(StagedInstallTest, CommitMovesEveryStagedFileAndLeavesOtherFiles) {
  StagedInstall install(P);
  // The empty LuaScript file is a real entry: zero bytes have a digest too, and the file must
  // exist after the commit.
  ASSERT_TRUE(install.Begin(Listed({{"config/a.csv", "new a"}, {"version.txt", "2.0.0"}, {"LuaScript/x.lua.txt", ""}})));
  EXPECT_TRUE(install.Stage("config/a.csv", "new a"));
  EXPECT_TRUE(install.Stage("LuaScript/x.lua.txt", ""));
  EXPECT_TRUE(install.Stage("version.txt", "2.0.0"));
  // Nothing is visible before the commit.
  EXPECT_EQ(Tree(P / "config")["a.csv"], engine::Sha256Hex(std::string_view("old a")));
  ASSERT_TRUE(install.Commit());
  auto tree = Tree(P);
  EXPECT_EQ(tree["config/a.csv"], engine::Sha256Hex(std::string_view("new a")));
  EXPECT_EQ(tree["config/keep.csv"], engine::Sha256Hex(std::string_view("kept")));
  EXPECT_EQ(tree["version.txt"], engine::Sha256Hex(std::string_view("2.0.0")));
  EXPECT_EQ(tree["LuaScript/x.lua.txt"], engine::Sha256Hex(std::string_view("")));
  EXPECT_FALSE(fs::exists(P / ".install"));
}

TEST_F(StagedInstallTest, EveryWriteRenameSyncAndRemovalIsAnObservedStepWithTheVersionFileLast) {
  std::vector<std::string> steps;
  StagedInstall::stepObserver = [&](const std::string& label) { steps.push_back(label); };
  StagedInstall install(P);
  ASSERT_TRUE(install.Begin(
      Listed({{"version.txt", "2.0.0"}, {"digests.txt", "list"}, {"z/last.csv", "z"}, {"a.txt", "a"}})));
  // Staged on purpose in an order that differs from the rename order, so the expected steps can
  // tell the two apart.
  for (auto* name : {"version.txt", "digests.txt", "z/last.csv", "a.txt"}) {
    std::string bytes = std::string(name) == "version.txt" ? "2.0.0"
                        : std::string(name) == "digests.txt" ? "list"
                        : std::string(name) == "a.txt"        ? "a"
                                                              : "z";
    ASSERT_TRUE(install.Stage(name, bytes));
  }
  ASSERT_TRUE(install.Commit());
  // Writes follow the staging order, while renames go by name with two exceptions: digests.txt and
  // then version.txt come last. Plain sorting would put z/last.csv at the end. The staged files
  // are synced before the marker is written, so a marker implies complete staged data, and the
  // marker goes only after the installed files are synced.
  const std::vector<std::string> expected = {
      "write .install",     "write version.txt", "write digests.txt", "write z/last.csv",
      "write a.txt",        "sync staged",       "write marker",      "rename a.txt",
      "rename z/last.csv",  "rename digests.txt", "rename version.txt", "sync installed",
      "remove marker",      "remove .install"};
  EXPECT_EQ(steps, expected);
}

TEST_F(StagedInstallTest, RefusalsFailTheTransactionAndLeaveTheInstallAsItWas) {
  const auto before = Tree(P);
  struct Case {
    const char* what;
    const char* name;
    const char* bytes;
  };
  const Case cases[] = {
      {"unlisted", "config/b.csv", "b"},
      {"digest mismatch", "config/a.csv", "changed bytes"},
      {"escaping name", "../outside.txt", "x"},
      {"absolute name", "/tmp/outside.txt", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StagedInstall install(P);
    ASSERT_TRUE(install.Begin(Listed({{"config/a.csv", "new a"}, {"version.txt", "2.0.0"}})));
    // A valid file is staged first, so each case also shows that a later refusal keeps it from
    // being installed.
    ASSERT_TRUE(install.Stage("version.txt", "2.0.0"));
    std::string why;
    EXPECT_FALSE(install.Stage(c.name, c.bytes, &why));
    EXPECT_TRUE(install.Failed());
    // The failure sticks to the transaction: the earlier valid file cannot be committed on its
    // own.
    EXPECT_FALSE(install.Commit());
    install.Abandon();
    EXPECT_EQ(Tree(P), before);
    EXPECT_FALSE(fs::exists(P / ".install"));
    // Seen from P, "../outside.txt" would land here. Seen from the staging folder it would land in
    // P itself, which the tree comparison above covers.
    EXPECT_FALSE(fs::exists(dir.Path() / "outside.txt"));
  }
  EXPECT_TRUE(log.Contains("download refused (unlisted): config/b.csv"));
  EXPECT_TRUE(log.Contains("download refused (digest mismatch): config/a.csv"));
}

TEST_F(StagedInstallTest, ATargetInTheWayStopsTheCommitBeforeAnythingMoves) {
  fs::create_directories(dir.Path() / "elsewhere");
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* staged;
  };
  const Case cases[] = {
      {"folder where a file is staged", [&] { fs::create_directories(P / "config/b.csv"); }, "config/b.csv"},
      {"file where a folder is staged", [&] { Write(P / "sub", "a file"); }, "sub/c.txt"},
      {"link on the way", [&] { fs::create_directory_symlink(dir.Path() / "elsewhere", P / "sub"); }, "sub/c.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case. For the link, remove_all deletes the link itself and leaves the
    // folder it points to.
    fs::remove_all(P / "config/b.csv");
    fs::remove_all(P / "sub");
    c.prepare();
    // Taken after prepare, because the obstacle may itself be a file that belongs to the expected
    // tree.
    const auto before = Tree(P);
    StagedInstall install(P);
    ASSERT_TRUE(install.Begin(Listed({{"config/a.csv", "new a"}, {c.staged, "x"}})));
    // Sorted before the staged name in the way, so a commit without the check would move it first.
    ASSERT_TRUE(install.Stage("config/a.csv", "new a"));
    ASSERT_TRUE(install.Stage(c.staged, "x"));
    EXPECT_FALSE(install.Commit());
    install.Abandon();
    EXPECT_EQ(Tree(P), before);
    // A write that followed the link would end up here, outside the install root, where the
    // snapshot of P cannot see it.
    EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere"));
  }
}

TEST_F(StagedInstallTest, ArchivesAreExtractedWholeAndEachFileChecked) {
  engine::ZipWriter good;
  good.Add("ui/a.lua.txt", "a");
  // An entry name with backslashes has to come out as nested folders: under "LuaScript" it becomes
  // LuaScript/ui/main/b.lua.txt.
  good.Add("ui\\main\\b.lua.txt", "b");
  ASSERT_TRUE(good.Save(dir / "good.zip"));
  engine::ZipWriter folderEntry;
  folderEntry.Add("config/", "");
  folderEntry.Add("config/a.csv", "x");
  ASSERT_TRUE(folderEntry.Save(dir / "folder.zip"));
  using Stager = std::function<bool(StagedInstall&, std::string_view, const fs::path&, std::string*)>;
  // From a file, and from the bytes in memory, alike.
  const std::vector<std::pair<const char*, Stager>> forms = {
      {"file", [](StagedInstall& install, std::string_view sub, const fs::path& archive,
                  std::string* why) { return install.StageArchive(sub, archive, why); }},
      {"bytes", [](StagedInstall& install, std::string_view sub, const fs::path& archive, std::string* why) {
         const std::string bytes = engine::ReadFile(archive).value_or("");
         // The archive's file name is passed along with the bytes because the refusal message
         // names it; the check for "folder.zip" below holds for both forms.
         return install.StageArchiveBytes(sub, archive.filename().string(), bytes, why);
       }},
  };
  for (const auto& [form, stage] : forms) {
    SCOPED_TRACE(form);
    {
      StagedInstall install(P);
      // The list holds install paths, so its names include the "LuaScript" prefix that
      // StageArchive puts before the entry names.
      ASSERT_TRUE(install.Begin(Listed({{"LuaScript/ui/a.lua.txt", "a"}, {"LuaScript/ui/main/b.lua.txt", "b"}})));
      ASSERT_TRUE(stage(install, "LuaScript", dir / "good.zip", nullptr));
      ASSERT_TRUE(install.Commit());
      EXPECT_EQ(Tree(P / "LuaScript").size(), 2u);
      EXPECT_TRUE(fs::exists(P / "LuaScript/ui/main/b.lua.txt"));
    }
    // Includes the two scripts just installed, so the failing archives below must leave those in
    // place as well.
    const auto before = Tree(P);
    {
      // One extracted file whose bytes the list does not give fails the whole archive.
      StagedInstall install(P);
      // The archive holds "a" where the list now expects "other". The second entry still matches,
      // yet it must not be installed without the first.
      ASSERT_TRUE(install.Begin(Listed({{"LuaScript/ui/a.lua.txt", "other"}, {"LuaScript/ui/main/b.lua.txt", "b"}})));
      std::string why;
      EXPECT_FALSE(stage(install, "LuaScript", dir / "good.zip", &why));
      EXPECT_EQ(why, "digest mismatch: LuaScript/ui/a.lua.txt");
      EXPECT_TRUE(install.Failed());
      install.Abandon();
      EXPECT_EQ(Tree(P), before);
    }
    {
      // Without a list (the shipped archive) nothing is checked; a folder entry is still refused.
      StagedInstall install(P);
      ASSERT_TRUE(install.Begin(std::nullopt));
      std::string why;
      EXPECT_FALSE(stage(install, "", dir / "folder.zip", &why));
      EXPECT_NE(why.find("archive folder.zip refused"), std::string::npos) << why;
      install.Abandon();
      EXPECT_EQ(Tree(P), before);
    }
  }
}

TEST_F(StagedInstallTest, RecoverFinishesAMarkedInstallAndDropsAnUnmarkedOne) {
  // A kill after the marker and the first rename: the rest moves in at the next start.
  std::vector<std::string> steps;
  StagedInstall::stepObserver = [&](const std::string& label) {
    // The label is reported before its step runs, so throwing here leaves version.txt at "1.0.0"
    // although config/a.csv has already been moved and the marker is on disk.
    if (label == "rename version.txt") throw std::runtime_error("killed");
  };
  {
    // The inner scope destroys the transaction before recovery starts, as a new process would find
    // it. The staged files and the marker have to survive that destructor.
    StagedInstall install(P);
    ASSERT_TRUE(install.Begin(Listed({{"config/a.csv", "new a"}, {"version.txt", "2.0.0"}})));
    ASSERT_TRUE(install.Stage("config/a.csv", "new a"));
    ASSERT_TRUE(install.Stage("version.txt", "2.0.0"));
    EXPECT_THROW(install.Commit(), std::runtime_error);
  }
  // Cleared before Recover, so that the simulated kill cannot strike again while recovery finishes
  // the renames.
  StagedInstall::stepObserver = {};
  EXPECT_EQ(Tree(P)["version.txt"], engine::Sha256Hex(std::string_view("1.0.0")));
  Write(P / "assets.zip", "transient");
  Write(P / "LuaScript.zip", "transient");
  // Temporary files of atomic writes a kill broke off; other files, dotted or not, stay.
  Write(P / ".temp_version.txt.tmp-Ab12Cd", "partial");
  Write(P / "config/.tmp_AllVersion.csv.tmp-zZ9yY8", "partial");
  Write(P / ".keep", "kept");
  Write(P / "config/.notes.tmp-file", "kept");
  StagedInstall::Recover(P);
  EXPECT_FALSE(fs::exists(P / ".temp_version.txt.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(P / "config/.tmp_AllVersion.csv.tmp-zZ9yY8"));
  EXPECT_TRUE(fs::exists(P / ".keep"));
  EXPECT_TRUE(fs::exists(P / "config/.notes.tmp-file"));
  fs::remove(P / ".keep");
  fs::remove(P / "config/.notes.tmp-file");
  auto tree = Tree(P);
  EXPECT_EQ(tree["version.txt"], engine::Sha256Hex(std::string_view("2.0.0")));
  EXPECT_EQ(tree["config/a.csv"], engine::Sha256Hex(std::string_view("new a")));
  EXPECT_FALSE(fs::exists(P / ".install"));
  EXPECT_FALSE(fs::exists(P / "assets.zip"));
  EXPECT_FALSE(fs::exists(P / "LuaScript.zip"));

  // A kill before the marker: the staged files go, the install stays.
  const auto before = Tree(P);
  // By this step the staged file is written and synced, but without a marker it does not count as
  // committed, so recovery has to discard it.
  StagedInstall::stepObserver = [&](const std::string& label) {
    if (label == "write marker") throw std::runtime_error("killed");
  };
  {
    // Uses a staging folder with another name. Recover is given only the root and still has to
    // find and remove this folder.
    StagedInstall install(P, ".install-packs");
    ASSERT_TRUE(install.Begin(Listed({{"config/a.csv", "newer a"}})));
    ASSERT_TRUE(install.Stage("config/a.csv", "newer a"));
    EXPECT_THROW(install.Commit(), std::runtime_error);
  }
  StagedInstall::stepObserver = {};
  StagedInstall::Recover(P);
  // The snapshot dates from after the first recovery, so config/a.csv must still hold "new a" and
  // not "newer a".
  EXPECT_EQ(Tree(P), before);
  EXPECT_FALSE(fs::exists(P / ".install-packs"));
}

}  // namespace
