// The earlier and the first hall maps: their windows from the start of the table, the row that falls
// into both windows, badges drawn by the builder, the notice shown at once and its Collect, the rank
// window, and the first map's pages and tutorial step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiDriver.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/ShowMapPoints.h"
#include "hall_map/ShowMapPoints2.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::MapRow;
using testsupport::Regular;

// Both ends are included; a range with from above to is empty.
std::vector<int> Ids(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

// Writes the reply, takes its bytes and builds a second package from them, so the handler reads a
// received frame and not the object that was written to.
std::shared_ptr<Package> CompensateReply(int32_t ticket) {
  Package reply(PackCommand::SC_UserCompensate_Ret);
  reply.Write(ticket);
  std::vector<uint8_t> frame = reply.GetBuffer();
  return std::make_shared<Package>(frame, static_cast<int>(frame.size()));
}

// The tests set Player, call Prepare, add a builder with MakeStrip and then run frames. That order
// matters because the builder starts from the table, the bundles and the player state it finds.
// Later windows are brought in by ScrollToTheEnd followed by more frames.
class EarlierMaps : public testsupport::HallMapWorld {
 protected:
  // A hall strip "BgScrollView" with a scroll panel, its content and the builder of type T.
  template <class T>
  T* MakeStrip() {
    // The strip is built by hand, without the hall template, so that either builder type can sit
    // on it. No frame runs in here: scrollRect is assigned after Add returns, and the caller runs
    // the first frames once it is set.
    hallCanvas = MakeCanvas("HallCanvas", 1.5f);
    auto* view = MakeRect("BgScrollView", hallCanvas, {0, 0}, {1280, 720});
    view->GetTransform().SetPivot({0, 0.5f});
    view->Add<engine::Image>()->SetColor({1, 1, 1, 0});
    auto* content = engine::SceneObject::Create("Content", view, true);
    engine::Transform& t = content->GetTransform();
    // With anchors and pivot at the left middle, the content's x is its left edge: 0 at the start,
    // negative when scrolled, and a growing width extends to the right only.
    t.SetAnchorMin({0, 0.5f});
    t.SetAnchorMax({0, 0.5f});
    t.SetPivot({0, 0.5f});
    auto* scroll = view->Add<engine::ScrollPanel>();
    scroll->content = content;
    scroll->vertical = false;
    strip = scroll;
    T* builder = view->Add<T>();
    builder->scrollRect = scroll;
    return builder;
  }
  engine::SceneObject* StripContent() const { return strip->content.Get(); }
  // Keeps the order of the children and skips those without a CheckpointClick, such as pages. A
  // row that was placed twice appears twice.
  std::vector<CheckpointClick*> StripPoints() const {
    std::vector<CheckpointClick*> out;
    for (int i = 0; i < StripContent()->ChildCount(); ++i)
      if (auto* p = StripContent()->Child(i)->Get<CheckpointClick>()) out.push_back(p);
    return out;
  }
  // Returns the first point with this id, or null if there is none. For a row placed twice, the
  // second copy can be reached only through StripPoints.
  CheckpointClick* StripPoint(int id) const {
    for (auto* p : StripPoints())
      if (p->gameId == id) return p;
    return nullptr;
  }
  // Leaves the strip's right edge 30 units beyond the view, near enough for the builder to load
  // more. A strip 2560 wide goes to -1250, and its edge to 1310. The width is read at each call,
  // so call this again after every growth.
  void ScrollToTheEnd() {
    engine::Transform& t = StripContent()->GetTransform();
    t.SetLocalPosition({1280 - t.Size().x + 30, 0, 0});
  }
  void Prepare(const std::vector<MapRow>& rows, int pages) {
    ASSERT_TRUE(LoadMap(rows));
    std::vector<int> ids;
    // The ids come from the loaded table and not from the rows argument, so LoadMap has to run
    // first.
    for (const auto& [id, row] : csvBigMapModel::dict) ids.push_back(id);
    WriteLevelIconBundle(ids);
    WriteMapBundle(pages);
    CacheBundles(true, true);
    MakeLayers();
  }
  engine::ScrollPanel* strip = nullptr;
};

// A window takes the numbers above currentAddIndex up to ten further, and the index then grows by
// the rows placed. The extra row 100 makes the first window count 11 instead of 10, so the second
// one covers 12 to 21 and number 11 is passed over.
TEST_F(EarlierMaps, WindowsGrowByTheRowsPlacedAndARowInBothWindowsIsPlacedTwice) {
  std::vector<MapRow> rows;
  for (int n = 1; n <= 25; ++n) rows.push_back(Regular(n, n, 1));
  MapRow both = testsupport::EventRow(100, 2);
  // The number 3 puts this event row into the first regular window as well, although it stands
  // last in the table.
  both.number = 3;
  rows.push_back(both);
  Player::level = 5;
  Player::hasOverGuide = true;
  Prepare(rows, 1);
  auto* builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);

  auto ids = [&] {
    std::vector<int> out;
    for (auto* p : StripPoints()) out.push_back(p->gameId);
    return out;
  };
  // Slots 1 to 10 with row 100 in table order (its number is 3), then 100 again as an event point.
  std::vector<int> first = Ids(1, 10);
  first.push_back(100);
  first.push_back(100);
  EXPECT_EQ(ids(), first);
  EXPECT_EQ(builder->currentAddIndex, 11) << "the window moves by the rows it placed";
  auto points = StripPoints();
  // The first ten entries are the slots, so the regular copy is at index 10 and the event copy at
  // 11. The regular copy's x follows from its number, 430 * 3 - 125 = 1165; the event copy's is
  // 430 * 2 + 110 = 970.
  const auto* asRegular = points[10];
  const auto* asEvent = points[11];
  EXPECT_FLOAT_EQ(asRegular->GetTransform().AnchoredPosition().x, 430 * 3 - 125);
  EXPECT_FLOAT_EQ(asRegular->GetTransform().AnchoredPosition().y, 58);
  EXPECT_FLOAT_EQ(asEvent->GetTransform().AnchoredPosition().x, 430 * 2 + 110);
  EXPECT_FLOAT_EQ(asEvent->GetTransform().AnchoredPosition().y, -145);

  // The next windows start at 11: 12..21 (11 was counted by row 100), then 22..25, then none.
  ScrollToTheEnd();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(static_cast<int>(StripPoints().size()), 12 + 10);
  ScrollToTheEnd();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(static_cast<int>(StripPoints().size()), 12 + 10 + 4);
  // A window with only four rows does not end the loading; the end is noticed when a window finds
  // no row at all.
  EXPECT_FALSE(builder->isLoadPointOver);
  ScrollToTheEnd();
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(builder->isLoadPointOver);
  EXPECT_TRUE(builder->isLoadActivePointOver);
  EXPECT_FALSE(StripPoint(11)) << "slot 11 fell between two windows";
}

// Without a row that counts twice, the rows placed match the numbers covered, so the windows join
// without a gap: 1 to 10, 11 to 20, 21 to 25.
TEST_F(EarlierMaps, ATableNumberedOneToTwentyFiveComesInThreeBatches) {
  std::vector<MapRow> rows;
  for (int n = 1; n <= 25; ++n) rows.push_back(Regular(n, n, n));
  Player::level = 30;
  Player::hasOverGuide = true;
  Prepare(rows, 1);
  auto* builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  std::vector<size_t> sizes{StripPoints().size()};
  for (int i = 0; i < 3; ++i) {
    ScrollToTheEnd();
    engine::Runtime::RunFrames(2);
    sizes.push_back(StripPoints().size());
  }
  // The first size is taken before any scrolling. The third scroll adds nothing, and that empty
  // window sets isLoadPointOver.
  EXPECT_EQ(sizes, (std::vector<size_t>{10, 20, 25, 25}));
  EXPECT_TRUE(builder->isLoadPointOver);
  EXPECT_EQ(Player::maxMapPage, 1) << "both bundles cached: no page";
}

TEST_F(EarlierMaps, TheBuilderDrawsTheBadgesAndMarksLockedRows) {
  std::vector<MapRow> rows = {Regular(1, 1, 1), Regular(2, 2, 1), Regular(3, 3, 999), Regular(4, 4, 9)};
  Player::level = 5;
  Player::hasOverGuide = true;
  Player::hasGetPictrueCountFromServer = true;
  // Row 1 is under way with 3 of 12, row 2 has all 12. A complete row hides its count and shows
  // CompleteImage in place of PicImage.
  Player::pictureCountDict = {{1, 3}, {2, 12}};
  Prepare(rows, 1);
  MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  auto* one = StripPoint(1);
  auto* two = StripPoint(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->Object().Find("ProgressText")->Get<engine::Text>()->GetText(), "3/12");
  EXPECT_FALSE(two->Object().Find("ProgressText")->ActiveSelf());
  EXPECT_TRUE(two->Object().Find("PointNumImage/CompleteImage")->ActiveSelf());
  EXPECT_FALSE(two->Object().Find("PointNumImage/PicImage")->ActiveSelf());
  // Locked at 999: marks as in the template, the level in the star, the coming-soon state.
  auto* soon = StripPoint(3);
  // Row 3 asks for level 999 and row 4 for level 9, both above the player's 5. Only row 4 gets the
  // lock marks; row 3 still has its level written into the hidden star.
  EXPECT_FALSE(soon->Object().Find("LockImage")->ActiveSelf());
  EXPECT_FALSE(soon->Object().Find("IconButton/BottomLockModel")->ActiveSelf());
  EXPECT_EQ(soon->Object().Find("IconButton/BottomLockModel/StarImage/UnlockLevelText")->Get<engine::Text>()->GetText(),
            "999");
  EXPECT_EQ(soon->Describe(), "point 3 locked soon");
  auto* locked = StripPoint(4);
  EXPECT_TRUE(locked->Object().Find("LockImage")->ActiveSelf());
  EXPECT_TRUE(locked->Object().Find("IconButton/BottomLockModel")->ActiveSelf());
  EXPECT_EQ(locked->Describe(), "point 4 locked");
}

// Adds the lobby, a bundle with two windows and a saved compensation of 5. The tests create the
// strip themselves, because several change the queue, the saved amount or the templates before the
// builder starts.
class EarlierNotice : public EarlierMaps {
 protected:
  void SetUp() override {
    EarlierMaps::SetUp();
    std::vector<MapRow> rows;
    for (int n = 1; n <= 5; ++n) rows.push_back(Regular(n, n, 1));
    Player::level = 3;
    Player::hasOverGuide = true;
    Prepare(rows, 1);
    testsupport::BundleBuilder rank("uirank");
    // The windows are little more than a name, which is enough since the tests compare only the
    // names on screen and in the queue.
    rank.AddTemplate("RankUIDisplay", nlohmann::json{{"name", "RankUIDisplay"}, {"transform", {{"rect", nlohmann::json::object()}}}});
    rank.AddTemplate("GIFT", nlohmann::json{{"name", "GIFT"}, {"transform", {{"rect", nlohmann::json::object()}}}});
    rank.WriteTo(persistent / "UI/UIRank/uirank.respak");
    MakeLobby();
    Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
    engine::Prefs::SetInt("compensate", 5);
    Player::isFromLoginToHall = true;
  }
  // Only adds an entry to the queue; the window stays unseen until ShowPush or a Collect brings it
  // up.
  void Queue(const std::string& window) {
    mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", window, 0, nullptr, nullptr, false, true, 3, true);
  }
  // The package waits in the lobby until frames run, so the notice can be checked only after them.
  void Reply() {
    NetLobby::Instance->PushPackage(CompensateReply(50));
    engine::Runtime::RunFrames(2);
  }
  // The path needs the notice on screen below blackBg; the tap fails if it was not shown.
  void Collect() {
    ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas(Clone)/blackBg/CompensateModel(Clone)/CollectButton"));
    engine::Runtime::RunFrames(3);
  }
  ShowMapPoints2* builder = nullptr;
};

TEST_F(EarlierNotice, ArrivalSendsTheBalanceAndTheReplyShowsTheNoticeAtOnce) {
  builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Player::ShowTextCompensateNum, 5);
  EXPECT_TRUE(Player::isFromHallToReady);
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);
  Reply();
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "CompensateModel");
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "not through the queue";
  // The text matches the 5 saved in SetUp, not the 50 carried by the reply.
  EXPECT_EQ(builder->CompensateModel->Find("NumText")->Get<engine::Text>()->GetText(), "x5");
  // Messages heard during arrival and reply are dropped, so the single one counted below comes
  // from Collect.
  heard.clear();
  Collect();
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]->mid, static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
}

// The notice bypasses the queue, so the waiting gift is still there after it. Collect must bring
// the gift up without removing its entry, as it would then be treated as closed while on screen.
TEST_F(EarlierNotice, CollectLetsAWaitingWindowShowAndKeepsItsEntry) {
  // The login gift waits in the queue, unseen, when the notice comes.
  Queue("GIFT");
  builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  Reply();
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "CompensateModel");
  Collect();
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "GIFT");
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u) << "the gift's entry is its own to close";
  EXPECT_EQ(mid->pushPrefabArr[0]->prefabName, "GIFT");
}

// Here ShowPush has already put the gift on screen, so the notice comes on top of it and Collect
// must take away the notice alone. The queue still holds the gift's entry.
TEST_F(EarlierNotice, CollectLeavesAShowingWindowOnScreen) {
  builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  Queue("GIFT");
  mid->ShowPush();
  Reply();
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "GIFT,CompensateModel");
  Collect();
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "GIFT");
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
}

TEST_F(EarlierNotice, TheRankAwardQueuesTheRankWindow) {
  // Replaces the 5 of SetUp before the builder starts, so no compensation is pending and the award
  // is the only source of a window.
  engine::Prefs::SetInt("compensate", 0);
  builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  Package award(PackCommand::SC_GetRankAward);
  award.Write(int32_t{2});
  std::vector<uint8_t> frame = award.GetBuffer();
  NetLobby::Instance->PushPackage(std::make_shared<Package>(frame, static_cast<int>(frame.size())));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "RankUIDisplay");
}

// Player::hasOverGuide is not set here, unlike in the tests above, and the level is 1. The array
// must hold a single "1" even though two frames have run, so the step is not recorded again in the
// second.
TEST_F(EarlierMaps, ANewPlayerGetsTheFirstStepOnceWithTheWalkIn) {
  std::vector<MapRow> rows;
  for (int n = 1; n <= 5; ++n) rows.push_back(Regular(n, n, 1));
  Player::level = 1;
  Prepare(rows, 1);
  MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Player::guideProgressArr, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(guide->blackBg->ActiveSelf());
  ASSERT_TRUE(guide->GetTarget());
  EXPECT_EQ(guide->GetTarget()->Name(), "IconButton");
  // The guide's text is complete only after its walk-in, so the clock has to run on before it is
  // read.
  engine::Runtime::RunFor(3.5);
  EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "Click and play!");
}

// Player::maxMapPage is the number of the next page to load. One page of 1280 just fills the view,
// so the second follows without scrolling; at 2560 the end is out of view and loading pauses at 3.
// Scrolling brings the third page, and then HallBg4 is not found, which leaves the number at 4.
TEST_F(EarlierMaps, TheFirstMapAddsHiddenPagesToTheEndAndNoPoints) {
  std::vector<MapRow> rows;
  for (int n = 1; n <= 10; ++n) rows.push_back(Regular(n, n, 1));
  Player::level = 1;
  Prepare(rows, 3);
  auto* first = MakeStrip<ShowMapPoints>();
  engine::Runtime::RunFrames(3);
  // The first page at start-up; while the end is in view the next comes every frame.
  EXPECT_EQ(Player::maxMapPage, 3);
  EXPECT_FLOAT_EQ(StripContent()->GetTransform().Size().x, 2560);
  ScrollToTheEnd();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Player::maxMapPage, 4);
  ScrollToTheEnd();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Player::maxMapPage, 4);
  EXPECT_FALSE(first->hasFindBgImage);
  EXPECT_TRUE(log.Contains("no background page \"HallBg4\""));
  EXPECT_TRUE(StripPoints().empty());
  int pages = 0;
  // Every child of the content is counted as a page, which holds because this builder places no
  // points. Hidden pages still widen the strip.
  for (int i = 0; i < StripContent()->ChildCount(); ++i) {
    EXPECT_FALSE(StripContent()->Child(i)->ActiveSelf()) << "pages are hidden";
    ++pages;
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(Player::guideProgressArr, (std::vector<std::string>{"1"}));
  EXPECT_EQ(engine::Prefs::GetString("guideProgress"), "1");
  EXPECT_TRUE(guide->blackBg->ActiveSelf());
  EXPECT_FALSE(guide->GetTarget()) << "no target";
}

// If the background were switched on without a notice, it would stay up with no Collect button to
// close it. The reply must therefore leave blackBg off when the template cannot be loaded.
TEST_F(EarlierNotice, WithoutItsTemplateTheNoticeShowsNothingAndLeavesTheBackgroundAlone) {
  // The temporary stream is closed at the end of this statement, before the same file is opened
  // for writing below.
  auto index = nlohmann::json::parse(std::ifstream(builtinFolder / "index.json"));
  auto& assets = index["assets"];
  assets.erase(std::remove_if(assets.begin(), assets.end(), [](const auto& a) { return a["name"] == "CompensateModel"; }),
               assets.end());
  std::ofstream(builtinFolder / "index.json") << index.dump();
  // Makes the resources read the changed index; it has to happen before the builder starts and the
  // reply asks for the template.
  engine::Resources::Reload();
  builder = MakeStrip<ShowMapPoints2>();
  engine::Runtime::RunFrames(2);
  Reply();
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_FALSE(builder->CompensateModel);
  EXPECT_TRUE(log.Contains("no built-in template \"CompensateModel\""));
}

}  // namespace
