// Pack commits through the staged install: merged or with a folder replaced whole, the version file
// written last, and a commit stopped after any of its steps (as a kill would leave the disk) recovered
// at the next start into the old pack or the new one, byte for byte, with nothing left staged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Folders.h"
#include "resources/PackStage.h"
#include "resources/StagedInstall.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using bingo::StagedInstall;

std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out[e.path().lexically_relative(root).generic_string()] = s.str();
  }
  return out;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Empty(const fs::path& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

class PackStagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    saved_ = engine::Folders::Persistent();
    P = dir.Path() / "persist";
    fs::create_directories(P);
    engine::Folders::SetPersistent(P);
  }
  void TearDown() override {
    StagedInstall::ResetForTests();
    bingo::PackStage::ResetForTests();
    engine::Folders::SetPersistent(saved_);
  }

  // The installed level pack before the update.
  void OldPack() {
    fs::remove_all(P);
    fs::create_directories(P);
    Write(P / "Game/Game2/HotfixMain.lua.txt", "v1");
    Write(P / "Game/Game2/Game2Res/game2res.respak", "old res");
    Write(P / "Game/Game2/Game2Res/retired.respak", "retired");
    Write(P / "Game/Game2/Game2Scene/game2scene.respak", "scene");
  }

  // Stages the update and commits it (merge or replace); stepObserver may stop it.
  bool StageAndCommit(bool replace) {
    StagedInstall install(P, StagedInstall::PackStagingRoot("Game/Game2"));
    install.SetKeepStaged(true);
    if (!install.Begin(std::nullopt)) return false;
    install.Stage("Game/Game2/Game2Res/game2res.respak", "new res");
    install.Stage("Game/Game2/Game2Res/Game2Res", "manifest");
    install.Stage("LuaScript/game2/Main.lua.txt", "script");
    if (replace) install.SetReplaceFolder("Game/Game2/Game2Res");
    install.SetVersionFile("Game/Game2/HotfixMain.lua.txt", "v2");
    return install.Commit();
  }

  std::map<std::string, std::string> Expected(bool replace) const {
    std::map<std::string, std::string> tree = {
        {"Game/Game2/HotfixMain.lua.txt", "v2"},
        {"Game/Game2/Game2Res/game2res.respak", "new res"},
        {"Game/Game2/Game2Res/Game2Res", "manifest"},
        {"Game/Game2/Game2Scene/game2scene.respak", "scene"},
        {"LuaScript/game2/Main.lua.txt", "script"},
    };
    if (!replace) tree["Game/Game2/Game2Res/retired.respak"] = "retired";
    return tree;
  }

  testsupport::TempDir dir;
  testsupport::LogCapture log;
  fs::path P;
  fs::path saved_;
};

TEST_F(PackStagingTest, AMergeKeepsOtherFilesAReplaceSwapsTheFolderAndTheVersionFileComesLast) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "merge");
    OldPack();
    std::vector<std::string> steps;
    StagedInstall::stepObserver = [&](const std::string& label) { steps.push_back(label); };
    ASSERT_TRUE(StageAndCommit(replace));
    StagedInstall::stepObserver = {};
    EXPECT_EQ(Tree(P), Expected(replace));
    // The version file is the last write before the sync that makes the pack whole.
    auto version = std::find(steps.begin(), steps.end(), "write Game/Game2/HotfixMain.lua.txt");
    ASSERT_NE(version, steps.end());
    EXPECT_EQ(*(version + 1), "sync installed");
    EXPECT_TRUE(std::none_of(version + 1, steps.end(), [](const std::string& s) { return s.rfind("rename", 0) == 0; }));
  }
}

TEST_F(PackStagingTest, ACommitStoppedAfterAnyStepRecoversIntoTheOldPackOrTheNewOne) {
  for (bool replace : {false, true}) {
    // The steps of one whole commit, from the first sync on.
    OldPack();
    std::vector<std::string> steps;
    bool inCommit = false;
    StagedInstall::stepObserver = [&](const std::string& label) {
      if (label == "sync staged") inCommit = true;
      if (inCommit) steps.push_back(label);
    };
    ASSERT_TRUE(StageAndCommit(replace));
    StagedInstall::stepObserver = {};
    ASSERT_GT(steps.size(), 6u);

    OldPack();
    const auto before = Tree(P);
    for (size_t k = 0; k <= steps.size(); ++k) {
      SCOPED_TRACE(std::string(replace ? "replace" : "merge") + ", stopped before " +
                   (k < steps.size() ? steps[k] : std::string("nothing")));
      OldPack();
      size_t seen = 0;
      bool counting = false;
      StagedInstall::stepObserver = [&](const std::string& label) {
        if (label == "sync staged") counting = true;
        if (counting && seen++ == k) throw Killed();
      };
      try {
        StageAndCommit(replace);
      } catch (const Killed&) {
      }
      StagedInstall::stepObserver = {};
      StagedInstall::Recover(P);
      auto after = Tree(P);
      EXPECT_TRUE(after == before || after == Expected(replace)) << "a mix after step " << k;
      // Before the marker the old pack stays; from the marker on the new one wins.
      const bool markerWritten = k > 1;
      EXPECT_EQ(after == Expected(replace), markerWritten);
      EXPECT_TRUE(Empty(P / StagedInstall::kPackRoot));
    }
  }
}

TEST_F(PackStagingTest, AStartUpInstallAndAPackCommitBrokenOffInOneRunBothRecover) {
  OldPack();
  Write(P / "config/a.csv", "old a");
  bool stop = true;
  StagedInstall::stepObserver = [&](const std::string& label) {
    if (stop && label.rfind("rename", 0) == 0) throw Killed();
  };
  StagedInstall startup(P);
  ASSERT_TRUE(startup.Begin(std::nullopt));
  startup.Stage("config/a.csv", "new a");
  EXPECT_THROW(startup.Commit(), Killed);
  EXPECT_THROW(StageAndCommit(true), Killed);
  stop = false;
  StagedInstall::stepObserver = {};
  StagedInstall::Recover(P);
  auto tree = Tree(P);
  EXPECT_EQ(tree["config/a.csv"], "new a");
  for (const auto& [name, bytes] : Expected(true)) EXPECT_EQ(tree[name], bytes) << name;
  EXPECT_FALSE(fs::exists(P / ".install"));
  EXPECT_TRUE(Empty(P / StagedInstall::kPackRoot));
}

TEST_F(PackStagingTest, AnAreaWithoutAMarkerIsDroppedAndTheRestBelowTheStagingRootGoes) {
  OldPack();
  Write(P / ".packs-staging/Game%2FGame2/files/Game/Game2/Game2Res/game2res.respak", "half");
  Write(P / ".packs-staging/stray.txt", "stray");
  const auto before = Tree(P / "Game");
  StagedInstall::Recover(P);
  EXPECT_EQ(Tree(P / "Game"), before);
  EXPECT_TRUE(Empty(P / StagedInstall::kPackRoot));
}

TEST_F(PackStagingTest, JobsOfOnePackShareItsAreaUntilTheCommitAndAFreshRunStartsEmpty) {
  OldPack();
  auto first = bingo::PackStage::For("Game/Game2");
  ASSERT_TRUE(first->Stage("Game/Game2/Game2Res/game2res.respak", "new res"));
  // A restarted job of the same pack (or a retry that outlived it) fills the same area.
  auto second = bingo::PackStage::For("Game/Game2");
  EXPECT_EQ(first, second);
  ASSERT_TRUE(second->Stage("Game/Game2/Game2Res/Game2Res", "manifest"));
  ASSERT_TRUE(second->CommitReplace("Game/Game2/Game2Res", "Game/Game2/HotfixMain.lua.txt", "v2"));
  auto tree = Tree(P / "Game/Game2");
  EXPECT_EQ(tree["Game2Res/game2res.respak"], "new res");
  EXPECT_EQ(tree["Game2Res/Game2Res"], "manifest");
  EXPECT_EQ(tree.count("Game2Res/retired.respak"), 0u);
  EXPECT_EQ(tree["HotfixMain.lua.txt"], "v2");
  // A late writer of the committed run does not reopen the area.
  EXPECT_FALSE(first->Stage("Game/Game2/Game2Res/late.respak", "late"));
  EXPECT_TRUE(Empty(P / StagedInstall::kPackRoot));

  // A new job after the commit begins afresh; one from an earlier run's leftovers too.
  Write(P / ".packs-staging/Game%2FGame2/files/Game/Game2/stale.txt", "stale");
  auto fresh = bingo::PackStage::For("Game/Game2");
  EXPECT_NE(fresh, first);
  ASSERT_TRUE(fresh->Stage("Game/Game2/Game2Res/x.respak", "x"));
  ASSERT_TRUE(fresh->CommitMerge({}, {}));
  EXPECT_FALSE(fs::exists(P / "Game/Game2/stale.txt"));
}

}  // namespace
