// The activity pack updater against the development resource server: its places, the shared queue of
// one-attempt downloads with each pack committed into its own folder, completion precedence and event
// 1013, the recommend step, the count that ends the pre-download, parking, and what an error or a
// missing manifest leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "PackWorld.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "hall_ui/MidCanvasControl.h"
#include "engine/ui/Text.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/CheckActiveManager.h"
#include "resources/DownLoadManager.h"
#include "resources/PackPlaces.h"

namespace {

using bingo::CheckActiveManager;
using bingo::PackPlaces;

// Keeps the arguments of one AddPush call so they can be checked after the click. The package and
// the function are reduced to whether they were set, so a record holds on to neither.
struct Pushed {
  int32_t abName;
  std::string localPath, prefabName;
  int32_t msgId;
  bool hasPack, hasDoSth, insertToFirst, showBlackBgAlph;
  int32_t type;
  bool isClearBgBeforeShow;
};

// Adds the updater and a log of finished activities to the world that PackWorld starts. The
// updater is a raw pointer borrowed from CheckActiveManager::Instance, and the ids in ended stand
// in the order their completions ran.
class ActivityPackTest : public resourcestest::PackWorld {
 protected:
  void SetUp() override {
    PackWorld::SetUp();
    // Instance is filled only while the world is being pumped, so the pointer is taken after this
    // wait. A failed assertion here makes gtest skip the test body, which would otherwise use a
    // null updater.
    ASSERT_TRUE(Pump([] { return static_cast<bool>(CheckActiveManager::Instance); }));
    updater = CheckActiveManager::Instance.Get();
  }
  // As the callers do: the mode, the completion, then the call.
  void Click(int id, bool recommend = false, bool clear = false) {
    // These are statics, and parking at the end of a queue clears the completion callback, so it
    // is set again before every click. A second click without this would finish without adding to
    // ended.
    CheckActiveManager::checkPointType = bingo::CheckPointType::CompareVersionCodeFromServer;
    CheckActiveManager::DownLoadEndWithSysId = [this](int32_t sysId) { ended.push_back(sysId); };
    updater->ClickAndDownLoadActive(id, nullptr, {0, 0}, recommend, clear);
  }
  // Counts the messages heard so far with this id, so a test can tell a single event from a
  // repeated one.
  int Heard(int command) const {
    int n = 0;
    for (const auto& p : heard) n += static_cast<int>(p->msgid) == command;
    return n;
  }

  CheckActiveManager* updater = nullptr;
  std::vector<int32_t> ended;
};

TEST_F(ActivityPackTest, PlacesComeFromTheRowsShowWindowPathAndPackNumber) {
  struct Case {
    const char* path;
    int gift;
    std::optional<std::string> relative;  // nothing: refused
    const char* urlTail;
  };
  // The file and the folder holding it are dropped, then Activity plus a number is added:
  // A/B/C/d.respak with Id 6 gives A/B/Activity6. A gift number other than 0 replaces the Id,
  // hence Activity7 in the second row. When no parent folder is left, the url still gets both
  // separators, hence the double slash. A parent step, a leading slash or a backslash is refused.
  const Case cases[] = {
      {"Activity/Halloween/halloween.respak", 0, "Activity/Activity6", "/Activity/Activity6"},
      {"Activity/PiggyBank/piggybank.respak", 7, "Activity/Activity7", "/Activity/Activity7"},
      {"A/B/C/d.respak", 0, "A/B/Activity6", "/A/B/Activity6"},
      {"Halloween/halloween.respak", 0, "Activity6", "//Activity6"},
      {"halloween.respak", 0, "Activity6", "//Activity6"},
      {"Activity/../../x.respak", 0, std::nullopt, ""},
      {"/abs/x/y.respak", 0, std::nullopt, ""},
      {"Activity\\x\\y.respak", 0, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bingo::SystemUIBtnModel row;
    row.Id = 6;
    row.ShowPrefabABLocalPath = c.path;
    row.GiftPackageForActiveSysId = c.gift;
    auto place = PackPlaces::Activity(row);
    // Compares only whether a place was given; a refused row has nothing more to check and is
    // skipped by the next line.
    ASSERT_EQ(place.has_value(), c.relative.has_value());
    if (!place) continue;
    EXPECT_EQ(place->relative, *c.relative);
    EXPECT_EQ(place->url, packs.Base() + c.urlTail);
    EXPECT_EQ(place->folder, persistent / *c.relative);
  }
  // One line for each of the three refused rows. The number in it is the row's Id.
  EXPECT_EQ(LogCount("pack activity 6: refused path"), 3);
}

TEST_F(ActivityPackTest, QueuedActivitiesDownloadInTurnEachIntoItsOwnFolderAnd1013ComesOnce) {
  for (int id : {6, 7, 8}) {
    packs.tree->Activity(id, "Activity", "1.0.1", {"UIActivity" + std::to_string(id)});
    // The X folder is only in the row's window path: Activity/X6/x.respak leads to
    // Activity/Activity6, which is where the files are published and later looked for.
    SystemRow(id, 2, "Activity/X" + std::to_string(id) + "/x.respak");
  }
  Publish();
  // Slowing the first pack's bundle keeps its download running while 7 and 8 are clicked, so they
  // have to wait in the queue.
  packs.Fault("Activity/Activity6/activity6.respak", devserver::FaultMode::Slow, 1, 300);
  Click(6);
  // Without this wait the version checks of all three could race, and 6 would not be sure to
  // finish first.
  ASSERT_TRUE(Pump([] { return CheckActiveManager::isBeganDownload; }));
  Click(7);
  Click(8);
  ASSERT_TRUE(Pump([&] { return ended.size() == 3; }, 60));
  // 7 and 8 join the queue as their version checks answer, which can be in either order.
  ASSERT_EQ(ended.front(), 6);
  // A multiset ignores the order but still fails if an id finishes twice or is missing.
  EXPECT_EQ(std::multiset<int32_t>(ended.begin() + 1, ended.end()), (std::multiset<int32_t>{7, 8}));
  for (int id : {6, 7, 8}) {
    const std::string pack = "Activity/Activity" + std::to_string(id);
    for (const std::string& file : std::vector<std::string>{"/HotfixMain.lua.txt", "/activity" + std::to_string(id) + ".respak",
                                                             "/Activity" + std::to_string(id)})
      EXPECT_EQ(Persisted(pack + file), packs.tree->Read(pack + file)) << pack + file;
  }
  // Waits for the first 1013, then runs on for a while so that a second one would be caught too.
  ASSERT_TRUE(Pump([&] { return Heard(1013) == 1; }));
  RunFor(1);
  EXPECT_EQ(Heard(1013), 1);
  EXPECT_TRUE(CheckActiveManager::loadQuene.empty());
  EXPECT_FALSE(CheckActiveManager::isBeganDownload);
  EXPECT_TRUE(bingo::DownLoadManager::ActiveArrHasDownLoadOver) << "the count of packs to update fell to 0";
  EXPECT_TRUE(StagingEmpty());
  // Up to date now: completion at once, without a download.
  const size_t before = packs.Paths().size();
  Click(7);
  ASSERT_TRUE(Pump([&] { return ended.size() == 4; }));
  EXPECT_EQ(packs.Paths().size(), before + 1) << "only the version file";
}

// With both completion callbacks set, only the one without an argument runs, so ended must stay
// empty.
TEST_F(ActivityPackTest, ACallbackWithoutArgumentWinsAndParkingClearsTheCallbacks) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  int plain = 0;
  CheckActiveManager::DownLoadEndWithSysId = [this](int32_t id) { ended.push_back(id); };
  CheckActiveManager::DownLoadEnd = [&] { ++plain; };
  updater->ClickAndDownLoadActive(6, nullptr, {0, 0}, false, false);
  ASSERT_TRUE(Pump([&] { return plain == 1; }, 30));
  EXPECT_TRUE(ended.empty());
  // The queue is done: the view parked, the four callbacks gone.
  EXPECT_FALSE(CheckActiveManager::DownLoadEnd);
  EXPECT_FALSE(CheckActiveManager::DownLoadEndWithSysId);
  EXPECT_FALSE(CheckActiveManager::DownLoadFail);
  // Parked means that the view hangs under the mid canvas object again.
  EXPECT_EQ(updater->Object().Parent(), &mid->Object());
}

TEST_F(ActivityPackTest, AVersionFileThatCannotBeFetchedOpensTheActivityFromWhatIsLocal) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  for (auto mode : {devserver::FaultMode::NotFound, devserver::FaultMode::Corrupt}) {
    // Emptied for each fault, so the wait below is met by this round's completion and not by the
    // last one's.
    ended.clear();
    packs.Fault("Activity/Activity6/HotfixMain.lua.txt", mode);
    Click(6);
    ASSERT_TRUE(Pump([&] { return ended.size() == 1; }));
    // The activity still completes, but a failed check must not leave even an empty pack folder
    // behind.
    EXPECT_FALSE(PersistedExists("Activity/Activity6"));
  }
}

TEST_F(ActivityPackTest, TheRecommendStepQueuesTheWindowAndForgetsTheClosedBundle) {
  packs.tree->Activity(7, "Activity", "1.0.1", {"UIPiggyRecommend"});
  SystemRow(7, 2, "Activity/Activity7/activity7.respak", 0, "UIPiggyRecommend", "Activity/Activity7/activity7.respak");
  Publish();
  // Current already, and a window is queued.
  Click(7);
  ASSERT_TRUE(Pump([&] { return ended.size() == 1; }, 30));
  std::vector<Pushed> pushed;
  // The hook writes to pushed by reference, so it may only be called while this test body is
  // running.
  bingo::UiHooks::Current().AddPush = [&](int32_t ab, const std::string& path, const std::string& prefab, int32_t msgId,
                                          std::shared_ptr<bingo::Package> pack, std::function<void()> doSth,
                                          bool first, bool alpha, int32_t type, bool clear) {
    pushed.push_back({ab, path, prefab, msgId, pack != nullptr, static_cast<bool>(doSth), first, alpha, type, clear});
  };
  bingo::UiHooks::Current().PushCount = [] { return 1; };
  // Opens the file that the first click downloaded, so this has to come after that click has
  // completed.
  auto open = engine::Bundle::Open(persistent / "Activity/Activity7/activity7.respak");
  ASSERT_TRUE(open);
  bingo::ABManager::SaveAddMoreAB("Activity/Activity7/activity7.respak", open);
  Click(7, true);
  ASSERT_TRUE(Pump([&] { return ended.size() == 2; }));
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].abName, 0);
  EXPECT_EQ(pushed[0].localPath, "Activity/Activity7/activity7.respak");
  EXPECT_EQ(pushed[0].prefabName, "UIPiggyRecommend");
  EXPECT_EQ(pushed[0].msgId, -1);
  EXPECT_FALSE(pushed[0].hasPack);
  EXPECT_FALSE(pushed[0].hasDoSth);
  EXPECT_FALSE(pushed[0].insertToFirst);
  EXPECT_TRUE(pushed[0].showBlackBgAlph);
  EXPECT_EQ(pushed[0].type, 3);
  // Click passed false for clear, so this true is not simply that argument handed on.
  EXPECT_TRUE(pushed[0].isClearBgBeforeShow);
  // Closed and gone from the map that held it, so the next window loads the new files.
  EXPECT_FALSE(bingo::ABManager::GetABFromAddMoreDic("Activity/Activity7/activity7.respak"));
  // The test still holds its own pointer to the bundle, so a load that gives nothing shows the
  // bundle was really closed and not just dropped from the map.
  EXPECT_FALSE(open->Load<engine::TemplateAsset>("UIPiggyRecommend"));

  // A level's bundle of the same path is dropped from that level's map.
  bingo::Player::gameId = 3;
  // The first bundle is closed by now, so a fresh one is opened for the level's map. The level
  // number matches the gameId set above.
  auto again = engine::Bundle::Open(persistent / "Activity/Activity7/activity7.respak");
  bingo::ABManager::SaveGameResABWithLocalPath(3, "Activity/Activity7/activity7.respak", again);
  Click(7, true);
  ASSERT_TRUE(Pump([&] { return ended.size() == 3; }));
  EXPECT_FALSE(bingo::ABManager::GetGameResABWithLocalPath(3, "Activity/Activity7/activity7.respak"));
}

TEST_F(ActivityPackTest, ABundleErrorParksTheViewAndTheFailedEntryLeavesTheQueue) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  packs.Fault("Activity/Activity6/activity6.respak", devserver::FaultMode::Error, 1);
  int failed = 0;
  updater->SetDownLoadFailFun([&] { ++failed; });
  Click(6);
  ASSERT_TRUE(Pump([&] { return updater->progressText->GetText() == "Downloading Failed"; }));
  // The failed entry stays in the queue while the message is shown; it is parking that removes it.
  EXPECT_EQ(CheckActiveManager::loadQuene.size(), 1u);
  // Nothing moves on until the 2 s park; the pack is unchanged.
  RunFor(2.1);
  EXPECT_TRUE(CheckActiveManager::loadQuene.empty());
  EXPECT_EQ(CheckActiveManager::isHaveSthNeedUpdateCount, 0);
  EXPECT_FALSE(CheckActiveManager::isBeganDownload);
  // The version file is not saved for a failed pack. If it were, the next check would take the
  // pack as current and never fetch the missing bundle.
  EXPECT_FALSE(PersistedExists("Activity/Activity6/HotfixMain.lua.txt"));
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(failed, 0) << "parking cleared the failure callback; the time-out does not run";
  // The next click on that activity checks again and downloads.
  Click(6);
  ASSERT_TRUE(Pump([&] { return ended.size() == 1; }, 30));
  EXPECT_EQ(Persisted("Activity/Activity6/activity6.respak"), packs.tree->Read("Activity/Activity6/activity6.respak"));
}

TEST_F(ActivityPackTest, AManifestThatNeverArrivesEndsByTheTimeOutWithThePackUnchanged) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  // The manifest has the same name as its folder, so the name appears twice in the path.
  packs.Fault("Activity/Activity6/Activity6", devserver::FaultMode::Error);
  int failed = 0;
  std::vector<std::string> texts;
  Click(6);
  updater->SetDownLoadFailFun([&] { ++failed; });
  ASSERT_TRUE(Pump([&] { return packs.Paths("Activity/Activity6/Activity6").size() == 1; }));
  RunFor(1);
  EXPECT_EQ(updater->progressText->GetText(), "0.0%") << "no report since the check";
  EXPECT_TRUE(CheckActiveManager::isBeganDownload);
  // Cuts the remaining time short so that the time-out comes almost at once. Here the failure
  // callback does run, unlike after a bundle error.
  updater->beganDownloadTimer = 0.05f;
  ASSERT_TRUE(Pump([&] { return failed == 1; }));
  EXPECT_EQ(updater->Object().Parent(), &mid->Object());
  EXPECT_FALSE(PersistedExists("Activity/Activity6/HotfixMain.lua.txt"));
  EXPECT_TRUE(ended.empty());
}

TEST_F(ActivityPackTest, ATwoDependencyBundleReportsItsShareOfEachFile) {
  // The one-attempt downloader's shares: four entries end at 25, 50, 75 and 100.
  packs.tree->File("Activity/Activity6/HotfixMain.lua.txt", testsupport::PackTree::VersionText("1.0.1"));
  packs.tree->Bundles("Activity/Activity6", {{"a.respak", {}}, {"b.respak", {}}, {"activity6.respak", {"a.respak", "b.respak"}}});
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  std::vector<float> reports;
  CheckActiveManager::dlg_downloadProgressDetegate = [&](float total, bool) { reports.push_back(total); };
  Click(6);
  ASSERT_TRUE(Pump([&] { return ended.size() == 1; }, 30));
  // Reports in between are skipped. Comparing floats exactly works because quarters have an exact
  // binary form, and an end reported twice would make the list too long.
  std::vector<float> ends;
  for (float r : reports)
    if (r == 0.25f || r == 0.5f || r == 0.75f || r == 1.0f) ends.push_back(r);
  EXPECT_EQ(ends, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  // The manifest is the last file asked for, after the bundles.
  EXPECT_EQ(packs.Paths("Activity/Activity6/").back(), "Activity/Activity6/Activity6");
}

}  // namespace
