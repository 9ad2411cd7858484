// The version compares of start-up: the server copy against the local one (with the store window of
// a big update), the shipped copy through the web layer, malformed texts, and the big-update road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StartupWorld.h"
#include "core/GameUpdate.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "resources/ResourceLinks.h"

namespace fs = std::filesystem;

namespace startuptest {
namespace {

using bingo::GameUpdate;
using bingo::ResourceLinks;

class VersionRules : public StartupWorld {
 public:
  void SetUp() override {
    StartupWorld::SetUp();
    // The shipped store window, under the pop-up layer's background.
    engine::Folders::SetBuiltinResources(fs::path(BINGO_SOURCE_DIR) / "content" / "resources");
    // The resource folder has just been changed, so the resources are loaded afresh from it.
    engine::Resources::Reload();
  }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before a compare reads it.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
  // Counts the direct children of the background that carry the clone's name. It gives 0 while
  // there is no canvas or background yet, so it can be polled while the scene is still being
  // built.
  int StoreWindows() const {
    int n = 0;
    if (mid && mid->blackBg)
      for (int i = 0; i < mid->blackBg->ChildCount(); ++i) n += mid->blackBg->Child(i)->Name() == "BigUpdateModel(Clone)";
    return n;
  }
};

TEST_F(VersionRules, TheServerCopyAgainstTheLocalOne) {
  mid = MakeMidCanvas();
  struct Case {
    const char* server;
    const char* local;  // nullptr: no local copy
    bool update;
    // The expected serverVersionStr after the call. The value "unset" means that the compare must
    // not have written it.
    const char* resourceVersion;
    bool window;
  };
  const Case cases[] = {
      {"1.3.0", "1.2.9", true, "1.3.0", false},
      {"1.2.9", "1.2.9", false, "1.2.9", false},
      {"1.2.8", "1.2.9", false, "1.2.9", false},
      {"2.0.0", "1.9.9", true, "unset", true},
      {"2.0.0.1", "1.9.9", true, "2.0.0.1", false},
      // Three parts against two: the big-version number 1 against 0 makes it a big update.
      {"1.2.0", "1.2", true, "unset", true},
      {"1.0.5", nullptr, true, "1.0.5", false},
      {"1.3.0\r\n", "1.2.9\n", true, "1.3.0", false},
      {"1.0.10", "1.0.9", true, "1.0.10", false},
      // A local copy that says no version is repaired by an update, never sent to the store.
      {"1.0.0", "one", true, "1.0.0", false},
      {"1.0.0", "", true, "1.0.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.server) + " against " + (c.local ? c.local : "none"));
    ResourceLinks::serverVersionStr = "unset";
    Write(persistent / "temp_version.txt", c.server);
    // Removes the copy left by the previous case, so that a null local really means no file.
    fs::remove(persistent / "version.txt");
    if (c.local) Write(persistent / "version.txt", c.local);
    // Windows opened by earlier cases stay under the background, so only the difference is
    // checked.
    const int before = StoreWindows();
    EXPECT_EQ(GameUpdate::LocalVersionCompareToDownloadTempVersion((persistent / "temp_version.txt").string()), c.update);
    EXPECT_EQ(ResourceLinks::serverVersionStr, c.resourceVersion);
    EXPECT_EQ(StoreWindows() - before, c.window ? 1 : 0);
  }
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
}

TEST_F(VersionRules, AMalformedOrMissingServerCopyChangesNothing) {
  Write(persistent / "version.txt", "1.0.0");
  // In turn: no number, too many parts, an empty part and a negative part. The local copy is valid
  // throughout, so the result comes from the server text alone.
  for (const char* text : {"abc", "1.2.3.4.5", "1..2", "-1.0"}) {
    SCOPED_TRACE(text);
    ResourceLinks::serverVersionStr = "unset";
    Write(persistent / "temp_version.txt", text);
    EXPECT_EQ(GameUpdate::CompareServerVersion((persistent / "temp_version.txt").string()),
              GameUpdate::ServerCheck::Malformed);
    EXPECT_FALSE(GameUpdate::LocalVersionCompareToDownloadTempVersion((persistent / "temp_version.txt").string()));
    EXPECT_EQ(ResourceLinks::serverVersionStr, "unset");
  }
  // A missing file has its own result, apart from a malformed one, and is also logged.
  EXPECT_EQ(GameUpdate::CompareServerVersion((persistent / "nothing.txt").string()),
            GameUpdate::ServerCheck::NoServerCopy);
  EXPECT_EQ(ResourceLinks::serverVersionStr, "unset");
  EXPECT_TRUE(log.Contains("downloaded version file missing"));
}

TEST_F(VersionRules, BigVersionNumbersAndTheLooseCompare) {
  EXPECT_EQ(GameUpdate::GetBigVersionString("12.1.3"), "12");
  // Only a text of exactly three parts yields its first number; with two or four parts the result
  // is "0".
  EXPECT_EQ(GameUpdate::GetBigVersionString("12.1"), "0");
  EXPECT_EQ(GameUpdate::GetBigVersionString("12.1.3.4"), "0");
  EXPECT_TRUE(GameUpdate::IsBigVersionUpdate("2.0.0", "1.9.9"));
  EXPECT_FALSE(GameUpdate::IsBigVersionUpdate("2.0.0.1", "1.9.9"));
  EXPECT_FALSE(GameUpdate::IsBigVersionUpdate("1.9.9", "2.0.0"));
  // "3.0" has two parts and counts as 0, which is not above 2. In the next line the same rule
  // works the other way: 3 against 0 is a big update.
  EXPECT_FALSE(GameUpdate::IsBigVersionUpdate("3.0", "2.0.0"));
  EXPECT_TRUE(GameUpdate::IsBigVersionUpdate("3.0.0", "2.0"));
  // An empty second version makes any first one newer, while an empty first version is never
  // newer.
  EXPECT_TRUE(GameUpdate::VersionCompare("anything", ""));
  EXPECT_FALSE(GameUpdate::VersionCompare("", "1.0"));
  EXPECT_TRUE(GameUpdate::CheckUpdate());
}

TEST_F(VersionRules, TheShippedCopyIsReadThroughTheWebLayerOnEachPlatform) {
  struct Case {
    const char* platform;
    const char* shipped;  // nullptr: no shipped copy
    const char* local;
    bool newer;
  };
  // Without a local copy the shipped one counts as newer. A shipped copy that is missing or
  // unreadable as a version does not.
  const Case cases[] = {
      {"android", "1.5.0", "1.4.2", true},  {"ios", "1.5.0", "1.4.2", true},  {"android", "1.4.2", "1.4.2", false},
      {"android", nullptr, "1.4.2", false}, {"ios", nullptr, "1.4.2", false}, {"android", "1.0.0", nullptr, true},
      {"android", "garbage", "1.4.2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + (c.shipped ? c.shipped : "none"));
    engine::Settings::Current().platform = c.platform;
    fs::remove(streaming / "version.txt");
    if (c.shipped) Write(streaming / "version.txt", c.shipped);
    fs::remove(persistent / "version.txt");
    if (c.local) Write(persistent / "version.txt", c.local);
    EXPECT_EQ(GameUpdate::LocalVersionCompare(), c.newer);
  }
}

TEST_F(VersionRules, ABigUpdateOpensTheStoreWindowOnceAndTheRoadStopsThere) {
  const Files v1 = Install("1.0.0");
  WriteInstalled(v1);
  // The shipped and the installed copy are both 1.0.0, so the published 2.0.0 is the only reason
  // for an update.
  WriteShipped(v1, "1.0.0");
  Publish(Install("2.0.0"), "2.0.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return StoreWindows() == 1; })) << LastLog();
  // Emptied after the window has opened, so that any later write to it would show below.
  ResourceLinks::serverVersionStr.clear();
  // Keeps the scene running well after the window appeared, which gives a second window or a late
  // download the time to show itself.
  engine::Runtime::RunFor(35);
  EXPECT_EQ(StoreWindows(), 1);
  EXPECT_TRUE(loader->halted);
  EXPECT_FALSE(loader->hasBeganDownLoad);
  // The version file was fetched once and the digests of 2.0.0 not at all, so the road ended at
  // the compare.
  EXPECT_EQ(server->Requests("/bingo/version.txt"), 1);
  EXPECT_EQ(server->Requests("/bingo/2.0.0/android/digests.txt"), 0);
  EXPECT_EQ(ResourceLinks::serverVersionStr, "");
  EXPECT_FALSE(LoginShown());
  // The window's button sends the player to the store.
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/BigUpdateModel(Clone)/sureBtn"));
  // Must be an ASSERT, since back() on an empty list is undefined.
  ASSERT_FALSE(engine::Device::OpenedUrls().empty());
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "market://details?id=" + engine::Device::ApplicationIdentifier());
}

}  // namespace
}  // namespace startuptest
