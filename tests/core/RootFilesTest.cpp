// The root object's file writes and storage-path statics, from C++ and from scripts: a write replaces
// a longer file exactly, and every path that would leave the persistent data folder is refused with
// nothing written or deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/StoragePaths.h"
#include "core/CoreFixture.h"
#include "core/bind/CoreBindings.h"
#include "engine/platform/Settings.h"
#include "scripting/ScriptEnv.h"

namespace {

namespace fs = std::filesystem;
using bingo::GameManager;
using bingo::StorageError;

// Copies by iterator, so zero bytes inside the string are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Keeps a folder with a known file outside the persistent folder, so a write or delete that gets
// out has something to hit.
class RootFiles : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    bingo::RegisterCoreBindings();
    outside = temp->Path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
  }

  auto Lua(const std::string& code) { return bingo::ScriptEnv::Shared().DoString(code, "test", "test"); }

  // Every file below a folder, as relative paths.
  static std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path outside;
};

TEST_F(RootFiles, CreateFileLeavesExactlyTheNewBytesInANewFolder) {
  const std::string folder = persistent.string() + "/notes/day";
  gm->CreateFile(folder, "a.txt", Bytes("a much longer first content"), false);
  // The second content is shorter on purpose: overwriting without truncating would leave "shorth
  // longer first content".
  gm->CreateFile(folder, "a.txt", Bytes("short"), false);
  EXPECT_EQ(ReadText(persistent / "notes/day/a.txt"), "short");
  // The name may itself contain a folder, which is created as needed. The explicit length 3 is
  // required because the literal starts with a zero byte and would otherwise give an empty string.
  gm->CreateFile(persistent.string(), "sub/b.bin", Bytes(std::string("\0\1\2", 3)), true);
  EXPECT_EQ(ReadText(persistent / "sub/b.bin"), std::string("\0\1\2", 3));
  gm->CreateFile(persistent.string() + "/", "c.txt", Bytes("c"), false);
  EXPECT_EQ(ReadText(persistent / "c.txt"), "c");

  gm->DeleteFile(folder, "a.txt");
  EXPECT_FALSE(fs::exists(persistent / "notes/day/a.txt"));
  EXPECT_NO_THROW(gm->DeleteFile(folder, "a.txt")) << "a missing file is no error";
}

TEST_F(RootFiles, PathsThatLeaveThePersistentFolderAreRefusedFromCppAndFromScripts) {
  // Seen as text, a path through this link lies inside the persistent folder, so a plain prefix
  // comparison would accept it.
  fs::create_symlink(outside, persistent / "link");
  std::ofstream(persistent / "victim.txt") << "victim";
  const std::string p = persistent.string();
  struct Case {
    const char* name;
    std::string path, file;
  };
  // Each pair is one way out: through the name, through the folder or through a link. The last one
  // names a file that exists, so a delete that got through would be noticed.
  const std::vector<Case> cases = {
      {"name climbing out", p, "../x.txt"},
      {"folder climbing out", p + "/../outside", "x.txt"},
      {"absolute name", p, (outside / "x.txt").string()},
      {"a folder outside", outside.string(), "x.txt"},
      {"a relative folder", "notes", "x.txt"},
      {"a symlinked folder", p + "/link", "x.txt"},
      {"a symlink on the name's way", p, "link/x.txt"},
      {"a symlinked folder, deleting", p + "/link", "keep.txt"},
  };
  // Taken after the link and the victim file are made, and over the whole temporary folder, so
  // that it covers both sides of the boundary.
  const auto before = Files(temp->Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_THROW(gm->CreateFile(c.path, c.file, Bytes("evil"), true), StorageError);
    EXPECT_THROW(gm->DeleteFile(c.path, c.file), StorageError);
    // Two entries, one for the create and one for the delete; the count comes before the script
    // calls, which are not part of it.
    EXPECT_EQ(Logged("refused \"" + c.path + "\""), 2) << "each refusal is logged with the path";

    // Dumping as JSON quotes and escapes the path, which gives a string literal Lua can read for
    // these paths.
    auto created = Lua("GameManager.Instance:CreateFile(" + nlohmann::json(c.path).dump() + ", " +
                       nlohmann::json(c.file).dump() + ", ByteArray.FromString('evil'), true)");
    EXPECT_FALSE(created.ok);
    // The C++ exception has to reach the script as a failed call with its message, not escape from
    // DoString.
    EXPECT_NE(created.error.find("refused"), std::string::npos) << created.error;
    auto deleted = Lua("GameManager.Instance:DeleteFile(" + nlohmann::json(c.path).dump() + ", " +
                       nlohmann::json(c.file).dump() + ")");
    EXPECT_FALSE(deleted.ok);
  }
  EXPECT_EQ(Files(temp->Path()), before) << "nothing was written or deleted";
  // The listing compares names only, so the contents are checked separately.
  EXPECT_EQ(ReadText(outside / "keep.txt"), "keep");
}

TEST_F(RootFiles, ScriptsReachThePathStaticsAndTheFiles) {
  const std::string p = persistent.string();
  // The results are assigned without local, which makes them globals that the C++ side can read
  // afterwards.
  auto run = Lua(R"(
    persistentUrl = GameManager.GetPersistentDataPath("x/y.respak")
    persistentPath = GameManager.GetPersistentDataPathWithOutFile("")
    streaming = GameManager.GetStreamingAssetsPath("v.txt")
    database = GameManager.GetPERSISTENT_PATH_DATABASE()
    platform = GameManager.GetPlatformName()
    local gm = GameManager.Instance
    gm:CreateFile(GameManager.GetPersistentDataPathWithOutFile("lua"), "out.txt", ByteArray.FromString("from lua"), false)
    gm:CreateFile(GameManager.GetPersistentDataPathWithOutFile("lua"), "gone.txt", ByteArray.FromString("x"), false)
    gm:DeleteFile(GameManager.GetPersistentDataPathWithOutFile("lua"), "gone.txt")
  )");
  ASSERT_TRUE(run.ok) << run.error;
  lua_State* L = bingo::ScriptEnv::Shared().L();
  // The text is copied before the pop, since Lua may free the string once it is off the stack. A
  // value that is not a string or number reads as empty.
  auto text = [L](const char* name) {
    lua_getglobal(L, name);
    std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return v;
  };
  EXPECT_EQ(text("persistentUrl"), "file://" + p + "/x/y.respak");
  EXPECT_EQ(text("persistentPath"), p + "/");
  EXPECT_EQ(text("streaming"), bingo::StoragePaths::GetStreamingAssetsPath("v.txt"));
  EXPECT_EQ(text("database"), "file://");
  EXPECT_EQ(text("platform"), "android");
  EXPECT_EQ(ReadText(persistent / "lua/out.txt"), "from lua");
  EXPECT_FALSE(fs::exists(persistent / "lua/gone.txt"));
}

}  // namespace
