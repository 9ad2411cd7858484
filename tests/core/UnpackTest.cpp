// The first-run unpack: when it runs, what it replaces and keeps, and the unreadable archives that
// leave the persistent data folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StartupWorld.h"
#include "core/LoadManager.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Runtime.h"

namespace fs = std::filesystem;

namespace startuptest {
namespace {

using bingo::LoadManager;

// Checks the first-run unpack by arranging the data folder, the shipped folder and the "init"
// preference, then either asking NeedsUnpack directly or running the whole loading scene. Results
// are read from the order of the status texts and from Tree, which gives the data folder as
// digests, so a single comparison finds changed, missing and extra files. The refusal cases
// compare that picture before and after the run.
class Unpack : public StartupWorld {
 public:
  bool Reached(const std::string& status) const {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
  }
  static constexpr const char* kUnpacking = "File is being decompressed, please wait(no data usage).";
};

TEST_F(Unpack, TheDecisionTakesItsThreeTestsInOrder) {
  struct Case {
    const char* what;
    bool localVersion;
    const char* init;
    const char* shipped;
    bool unpack;
    bool shippedRead;  // the third test was reached
  };
  // The last column shows the order: without a local file, or with "init" unset, the answer is yes
  // before the shipped version is read. Only then do the versions decide, and only a newer shipped
  // copy unpacks: 1.5.0 over 1.4.0 does, 1.3.0 and 1.4.0 do not.
  const Case cases[] = {
      {"no local version file", false, "true", "1.0.0", true, false},
      {"\"init\" not \"true\"", true, "", "1.0.0", true, false},
      {"the shipped copy is newer", true, "true", "1.5.0", true, true},
      {"the shipped copy is older", true, "true", "1.3.0", false, true},
      {"the same version", true, "true", "1.4.0", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The world is not rebuilt between rows, so the file left by the row before has to go.
    fs::remove(persistent / "version.txt");
    // The line end is part of the test: "1.4.0" followed by CR LF must still equal a shipped 1.4.0
    // in the last row.
    if (c.localVersion) std::ofstream(persistent / "version.txt") << "1.4.0\r\n";
    engine::Prefs::SetString("init", c.init);
    std::ofstream(streaming / "version.txt", std::ios::trunc) << c.shipped;
    log.Clear();
    EXPECT_EQ(LoadManager::NeedsUnpack(), c.unpack);
    EXPECT_EQ(log.Contains("LocalVersionCompare shipped:"), c.shippedRead);
  }
}

TEST_F(Unpack, AnArchiveOverAnExistingTreeReplacesItsNamesAndKeepsTheRest) {
  const Files v1 = Install("1.0.0");
  WriteInstalled(v1);
  fs::create_directories(persistent / "Game/Game7");
  // This file is in neither version's set, so it survives only if the unpack leaves names it does
  // not know alone.
  std::ofstream(persistent / "Game/Game7/downloaded.respak", std::ios::binary) << "a pack";
  const Files v2 = Install("1.2.0");
  WriteShipped(v2, "1.2.0");
  // The server offers the same 1.2.0 files, so the final tree needs nothing beyond what the
  // archive holds.
  Publish(v2, "1.2.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return LoginShown(); })) << LastLog();
  EXPECT_EQ(statuses.front(), kUnpacking);
  auto tree = Tree();
  EXPECT_EQ(tree["Game/Game7/downloaded.respak"], engine::Sha256Hex(std::string_view("a pack")));
  // With the extra file taken out, the rest must equal version 1.2.0 exactly, leaving no file of
  // 1.0.0 with old bytes.
  tree.erase("Game/Game7/downloaded.respak");
  EXPECT_EQ(tree, Digests(v2));
  EXPECT_EQ(engine::Prefs::GetString("init"), "true");
}

TEST_F(Unpack, WithoutServerAddressesTheCheckStillRunsAndWithoutVersionInitStaysUnset) {
  Files shipped = Install("1.0.0");
  shipped.erase("config/Mod_Ip.csv");
  shipped.erase("version.txt");
  // Signed again after the removals, so the list matches the smaller set and the two absent files
  // are the only difference.
  Sign(shipped, "1.0.0");
  WriteShipped(shipped, "1.0.0");
  Publish(Install("1.0.0"), "1.0.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return Reached("Checking Game Versions 2..."); })) << LastLog();
  const auto failed = std::find(statuses.begin(), statuses.end(), "Initializing Failed");
  const auto checking = std::find(statuses.begin(), statuses.end(), "Checking Game Versions 2...");
  ASSERT_NE(failed, statuses.end());
  // Statuses are appended as they appear, so a smaller iterator means an earlier text: the failure
  // shows first and the check still follows.
  EXPECT_LT(failed, checking);
  EXPECT_NE(engine::Prefs::GetString("init"), "true");
  EXPECT_TRUE(log.Contains("config/Mod_Ip.csv not found"));
}

TEST_F(Unpack, AnUnreadableOrRefusedArchiveLeavesTheFolderAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Unpack&)> ship;
  };
  const Case cases[] = {
      {"no archive", [](Unpack& w) { std::ofstream(w.streaming / "version.txt") << "1.0.0"; }},
      {"not a ZIP archive",
       [](Unpack& w) {
         std::ofstream(w.streaming / "version.txt") << "1.0.0";
         std::ofstream(w.streaming / "assets.zip", std::ios::binary) << "this is no archive";
       }},
      {"an escaping entry",
       [](Unpack& w) {
         std::ofstream(w.streaming / "version.txt") << "1.0.0";
         engine::ZipWriter zip;
         // A good entry stands before the escaping one. The folder must stay unchanged all the
         // same, so the whole archive is refused before any of it is put in place.
         zip.Add("version.txt", "1.0.0");
         zip.Add("../outside.txt", "escape");
         // Inside this lambda a failed ASSERT leaves only the lambda; the loop still goes on with
         // the case.
         ASSERT_TRUE(zip.Save(w.streaming / "assets.zip"));
       }},
      {"a folder entry",
       [](Unpack& w) {
         std::ofstream(w.streaming / "version.txt") << "1.0.0";
         engine::ZipWriter zip;
         zip.Add("config/", "");
         zip.Add("version.txt", "1.0.0");
         ASSERT_TRUE(zip.Save(w.streaming / "assets.zip"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    // Gives the folder something to lose, so that an unchanged tree means more than an empty one.
    std::ofstream(persistent / "kept.txt") << "kept";
    c.ship(*this);
    const auto before = Tree();
    BuildLoadingScene();
    ASSERT_TRUE(Run([&] { return Reached("Initializing Failed"); })) << LastLog();
    // Two more seconds of frames give a wrongly continued start the time to show another status.
    engine::Runtime::RunFrames(60);
    EXPECT_EQ(statuses.back(), "Initializing Failed");
    EXPECT_FALSE(Reached("Checking Game Versions 2..."));
    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(fs::exists(persistent / ".install"));
    EXPECT_FALSE(fs::exists(persistent / "assets.zip"));
    // This is where "../outside.txt" would land if it were joined to a folder directly below the
    // temporary one.
    EXPECT_FALSE(fs::exists(temp->Path() / "outside.txt"));
    EXPECT_NE(engine::Prefs::GetString("init"), "true");
  }
}

TEST_F(Unpack, AShippedArchiveWithoutItsSignedListIsAnErrorButStillUnpacks) {
  Files shipped = Install("1.0.0");
  // Only the list is taken out, after Install has made the set, so the other files are exactly
  // those of a normal archive.
  shipped.erase("digests.txt");
  WriteShipped(shipped, "1.0.0");
  Publish(Install("1.0.0"), "1.0.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return Reached("Initializing Files..."); })) << LastLog();
  EXPECT_TRUE(log.Contains("the shipped archive has no valid digests.txt"));
  EXPECT_TRUE(fs::exists(persistent / "config/Mod_NextVersion.csv"));
  // The missing list is logged but does not stop the unpack: the files are in place and "init" is
  // set.
  EXPECT_EQ(engine::Prefs::GetString("init"), "true");
}

}  // namespace
}  // namespace startuptest
