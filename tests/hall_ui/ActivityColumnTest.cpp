// The hall's activity column: the free-bonus count-down rule and its text, the column's build from the
// sample table and the left-activity bundle of the content, the progress replies, rebuilds and swaps,
// tutorial step 4, the watcher, and the activity buttons' taps (direct windows and the pack road's
// callbacks).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/csvActiveBtnModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Clock.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/ActiveBtnPrefab.h"
#include "hall_ui/FreeBonusClock.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallAwardTimeRefreshControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/ShowActiveAwardTime.h"
#include "hall_ui/ShowActiveBtn.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/CheckActiveManager.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The tests read the real content, so the names, rows and counts expected below change when the
// activity table or its bundle does.
const fs::path kContent = fs::path(BINGO_SOURCE_DIR) / "content";

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  // A missing or malformed file makes parse throw, which fails the test instead of yielding an
  // empty document.
  return nlohmann::json::parse(in);
}

// The content's left-activity bundle, written as the content build would.
void WriteActivityBundle(const fs::path& to, bool withWindows = true) {
  const fs::path source = kContent / "bundles/Common/Activity/activity.respak";
  testsupport::BundleBuilder bundle("activity");
  const nlohmann::json index = ReadJson(source / "index.json");
  for (const auto& asset : index["assets"]) {
    // The index may list other kinds of asset; only templates are copied, each read from the file
    // its entry names.
    if (asset["kind"] != "template") continue;
    const std::string name = asset["name"];
    if (!withWindows && name.starts_with("UI")) continue;
    bundle.AddTemplate(name, ReadJson(source / std::string(asset["file"])));
  }
  // The bundle lands at the relative path ShowActiveBtn itself names, so the tests follow if that
  // path is changed.
  bundle.WriteTo(to / ShowActiveBtn::kBundlePath);
}

// Fixture with the hall's parts the column needs: a frozen clock, the activity table, the window
// canvas, a lobby, and a hall holding the slot column and the canvas for the buttons. No bundle is
// written here, so each test decides what the column will find.
class ActivityColumn : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    // Wall time stands still so that the remaining time can be compared to the second. Waits and
    // tweens still advance with the frames the tests run.
    engine::Clock::FreezeNow(kNow);
    Player::TargetAwardTime = kNow - 1s;  // ready
    fs::create_directories(persistent / "config");
    // The table is read from the persistent folder, so the content's copy has to be put there
    // before ReadFromCSV.
    fs::copy_file(kContent / "tables/Mod_ActiveBtn.csv", persistent / "config/Mod_ActiveBtn.csv");
    csvActiveBtnModel::ReadFromCSV("/config/Mod_ActiveBtn.csv");
    mid = MakeMidCanvas();
    lobby = MakeLobby();
    hall = MakeCanvas("HallCanvas");
    uiLeft = MakeRect("UILeft", hall, {-560, 0}, {160, 600});
    // The layout places the slots only after they exist, which is why the column waits before it
    // puts buttons over them.
    uiLeft->Add<engine::ColumnLayout>();
    // The buttons become children of this object, not of UILeft, so the layout never moves them.
    MakeRect("Canvas", hall, {0, 0}, {1280, 720});
  }
  void TearDown() override {
    // The tables are static and would hand their rows to the next test.
    csvActiveBtnModel::Reset();
    csvSystemUIBtnModel::dict.Clear();
    engine::Clock::UnfreezeNow();
    HallUiWorld::TearDown();
  }
  // Adds the column to an inactive host and switches it on after UILeft is set, so that its
  // start-up finds the reference in place. Tests call this once the bundle and the player's state
  // are ready.
  ShowActiveBtn* StartColumn() {
    auto* host = MakeRect("HallColumn", hall, {0, 0}, {10, 10});
    host->SetActive(false);
    auto* column = host->Add<ShowActiveBtn>();
    column->UILeft = uiLeft;
    host->SetActive(true);
    return column;
  }
  GuideCanvasControl* MakeGuide() {
    auto* canvas = MakeCanvas("GuideCanvas");
    // The guide is kept inactive until its references are filled, for the same reason as the
    // column's host.
    canvas->SetActive(false);
    auto* guide = canvas->Add<GuideCanvasControl>();
    guide->blackBg = &MakeImage("blackBg", canvas, {0, 0}, {1280, 720})->Object();
    // The mask starts hidden, so finding it shown later proves that a tutorial step began.
    guide->blackBg->SetActive(false);
    guide->NPCModel = MakeRect("NPCModel", canvas, {-600, -300}, {100, 100});
    guide->NPCSayKuangImage = MakeRect("NPCSayKuangImage", canvas, {0, 0}, {300, 100});
    guide->NPCSayKuangImage->SetActive(false);
    guide->SayText = MakeRect("SayText", guide->NPCSayKuangImage.Get(), {0, 0}, {280, 80});
    guide->SayText->Add<engine::Text>();
    guide->NPCPos0 = MakeRect("NPCPos0", canvas, {-600, -300}, {10, 10});
    guide->NPCPos4 = MakeRect("NPCPos4", canvas, {-300, 100}, {10, 10});
    canvas->SetActive(true);
    return guide;
  }
  // Lists the buttons in table order. An entry whose object has been destroyed reads as "<gone>",
  // so stale references show up in a failed comparison.
  std::vector<std::string> ButtonNames(const ShowActiveBtn& column) const {
    std::vector<std::string> names;
    for (const auto& b : column.ActiveBtnObjArr) names.push_back(b ? b->Name() : "<gone>");
    return names;
  }
  // Counts over the whole world, inactive objects included, because one of the two bonus buttons
  // is normally hidden. Objects already marked for destruction are left out, since they linger
  // until a later frame.
  int ObjectsNamed(const std::string& prefix) const {
    int n = 0;
    engine::SceneObject::ForEachInWorld(
        [&](engine::SceneObject& o) {
          if (o.Name().starts_with(prefix) && !o.IsMarkedForDestroy()) ++n;
        },
        true);
    return n;
  }
  // The placeholder text and the fill of -1 below are values no real button shows, so a missing
  // label or image fails a comparison instead of crashing.
  std::string ProgressText(const ShowActiveBtn& column) const {
    return column.changleProgressText ? column.changleProgressText->Get<engine::Text>()->GetText() : "<none>";
  }
  float ProgressFill(const ShowActiveBtn& column) const {
    return column.ProgressImage ? column.ProgressImage->Get<engine::Image>()->FillAmount() : -1;
  }
  void Push(PackCommand command, std::initializer_list<int16_t> body = {}) {
    auto pack = std::make_shared<Package>(command);
    for (int16_t v : body) pack->Write(v);
    pack->Reset();
    lobby->PushPackage(pack);
  }

  // A fixed whole second, so adding a case's offset gives exactly that much time left with no
  // fraction to round.
  static inline const engine::Clock::WallTime kNow =
      engine::Clock::WallTime{} + std::chrono::seconds(1'700'000'000);
  MidCanvasControl* mid = nullptr;
  NetLobby* lobby = nullptr;
  engine::SceneObject* hall = nullptr;
  engine::SceneObject* uiLeft = nullptr;
};

// The rule and the text are checked first on their own, then through a column built for each case.
// Whole days drop out of both: 24 h leaves 00:00:00 and does not count as running, while 24 h and
// 1 min runs and reads 00:01:00.
TEST_F(ActivityColumn, CountDownRuleTextAndButtons) {
  struct Case {
    const char* name;
    std::chrono::seconds left;
    bool running;
    const char* text;
  };
  const Case cases[] = {
      {"below zero", -1s, false, "00:00:-01"},
      {"zero", 0s, false, "00:00:00"},
      {"one second", 1s, true, "00:00:01"},
      {"one hour", 1h, true, "01:00:00"},
      {"exactly one day", 24h, false, "00:00:00"},
      {"a day and a minute", 24h + 1min, true, "00:01:00"},
  };
  WriteActivityBundle(persistent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player::TargetAwardTime = kNow + c.left;
    EXPECT_EQ(free_bonus::IsRunning(), c.running);
    EXPECT_EQ(free_bonus::CountDownText(free_bonus::Left()), c.text);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("built: ") + c.name);
    Player::TargetAwardTime = kNow + c.left;
    auto* column = StartColumn();
    // Long enough to open the bundle, pass the layout's wait and build the buttons.
    engine::Runtime::RunFor(0.2);
    ASSERT_EQ(column->ActiveBtnObjArr.size(), 3u);
    // Rows 1 and 2 share one slot, so exactly one of the two buttons may be visible at a time.
    EXPECT_EQ(column->ActiveBtnObjArr[0]->ActiveSelf(), !c.running) << "the bonus button";
    EXPECT_EQ(column->ActiveBtnObjArr[1]->ActiveSelf(), c.running) << "the count-down twin";
    // The twin needs another frame before its label can be read.
    engine::Runtime::RunFrames(1);
    auto* time = column->ActiveBtnObjArr[1]->Get<ShowActiveAwardTime>();
    ASSERT_TRUE(time && time->timeText);
    if (c.running) {
      EXPECT_TRUE(time->timeText->Object().ActiveSelf());
      EXPECT_EQ(time->timeText->GetText(), c.text);
    } else {
      EXPECT_FALSE(time->timeText->Object().ActiveSelf());
    }
    engine::Destroy(&column->Object());
    // The buttons hang under the hall's canvas and outlive the column, so they are destroyed
    // separately. The column's array can still be read here because destruction waits for the next
    // frame.
    for (auto& b : column->ActiveBtnObjArr) engine::Destroy(b.Get());
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(ActivityColumn, BuildsPlaceholdersAndButtonsAtTheirPlacesAndShowsProgress) {
  WriteActivityBundle(persistent);
  Listen(static_cast<int32_t>(PackCommand::CS_GetChangleProgress));
  auto* column = StartColumn();
  // Opening the bundle may take several frames. Stopping at the first sign of a slot catches the
  // moment before the buttons are built, and 60 frames bound the wait if no slot ever comes.
  for (int i = 0; i < 60 && uiLeft->ChildCount() == 0; ++i) engine::Runtime::RunFrames(1);
  EXPECT_TRUE(column->ActiveBtnObjArr.empty()) << "the buttons wait for the layout";
  ASSERT_EQ(uiLeft->ChildCount(), 2) << "rows 1 and 3; row 2 shares row 1's";
  ASSERT_EQ(column->objPosDic.size(), 3u);
  // The bonus button and its count-down twin are different rows at one place, so their entries
  // must point to the same slot object.
  EXPECT_EQ(column->objPosDic[1].second.Get(), column->objPosDic[0].second.Get());
  EXPECT_EQ(column->firstPosObj.Get(), uiLeft->Child(0));
  EXPECT_EQ(ABManager::GetABWithABName(ABName::Hall_LeftActive), column->assetBundle) << "cached when opened";

  engine::Runtime::RunFor(0.15);
  EXPECT_EQ(ButtonNames(*column),
            (std::vector<std::string>{"HallLeftModel1(Clone)", "HallLeftModelTime(Clone)", "HallLeftModel2(Clone)"}));
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& button = column->ActiveBtnObjArr[i];
    EXPECT_EQ(button->Parent()->Name(), "Canvas");
    EXPECT_TRUE(button->Get<ActiveBtnPrefab>());
    // Button and slot have different parents, so their world positions are compared.
    const auto at = column->objPosDic[i].second->GetTransform().Position();
    const auto is = button->GetTransform().Position();
    EXPECT_NEAR(is.x, at.x, 1e-3);
    EXPECT_NEAR(is.y, at.y, 1e-3);
    ASSERT_TRUE(button->Get<ActiveBtnPrefab>()->activePrefab) << "the bundle holds the window";
  }
  // Without this the position checks above would also pass with both slots still lying on the same
  // spot.
  EXPECT_NE(uiLeft->Child(0)->GetTransform().Position().y, uiLeft->Child(1)->GetTransform().Position().y)
      << "the layout placed the slots apart";
  ASSERT_TRUE(column->changleProgressText);
  ASSERT_TRUE(column->ProgressImage);
  EXPECT_EQ(column->changleProgressText->Parent(), column->ActiveBtnObjArr[2].Get());
}

// Not passing yet: the dispatched replies leave the text at "0/5"; under investigation.
TEST_F(ActivityColumn, ProgressRepliesShowOnTheChallengeButton) {
  WriteActivityBundle(persistent);
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.3);
  ASSERT_TRUE(column->changleProgressText);

  struct Step {
    PackCommand command;
    std::vector<int16_t> body;
    const char* text;
    float fill;
  };
  const Step steps[] = {
      {PackCommand::SC_GetChangleProgress_Ret, {3}, "3/5", 0.6f},
      {PackCommand::SC_GetChangleProgress_Ret, {7}, "5/5", 1.0f},
      {PackCommand::SC_GetChangleProgressFromDayChangle_Ret, {9}, "5/5", 1.0f},
      {PackCommand::SC_DailyTaskFinish_Ret, {7, 12}, "7/5", 1.0f},
  };
  for (const Step& s : steps) {
    // As the hall connection hands a server message to the handlers: the whole frame, header first,
    // so the body starts where Package::Reset puts the cursor.
    Package out(s.command);
    for (int16_t v : s.body) out.Write(v);
    const std::vector<uint8_t> frame = out.GetBuffer();
    NetEventHandler::DispatchEvent(std::make_shared<Package>(frame, static_cast<int>(frame.size())));
    EXPECT_EQ(ProgressText(*column), s.text);
    EXPECT_NEAR(ProgressFill(*column), s.fill, 1e-4);
  }
}

TEST_F(ActivityColumn, AgainstTheDevServerTheProgressRequestFollowsTheWaitAndGiftTapsAreRecorded) {
  WriteActivityBundle(persistent);
  // An empty table leaves only the request to observe, and shows that it is sent even when there
  // are no buttons.
  csvActiveBtnModel::Reset();
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  // The fixture's lobby is replaced by one that connects to the dev server. The frame in between
  // lets the old object really go before the new one is made.
  engine::Destroy(&lobby->Object());
  engine::Runtime::RunFrames(1);
  lobby = MakeLobby();
  Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); }));
  ASSERT_TRUE(server->WaitForConnections(1, std::chrono::seconds(2)));
  // Messages sent while connecting are dropped, so the counts below cover only what the column and
  // the taps send.
  server->ClearReceived();

  auto* column = StartColumn();
  engine::Runtime::RunFor(0.05);
  // Only 0.05 s of the wait has passed. The next 0.1 s brings the total to 0.15 s, by which time
  // the request, message 138, must have gone out.
  EXPECT_FALSE(server->WaitForReceived(138, 1, std::chrono::milliseconds(100))) << "not before the layout's wait";
  engine::Runtime::RunFor(0.1);
  EXPECT_TRUE(server->WaitForReceived(138, 1, std::chrono::seconds(2)));
  EXPECT_TRUE(column->ActiveBtnObjArr.empty()) << "an empty table builds no buttons";
  EXPECT_EQ(uiLeft->ChildCount(), 0);

  // A tap of a gift row (7 to 10) sends the click record; another row does not.
  auto* button = MakeButton("Btn", hall, {0, 0}, {100, 100});
  auto* tap = button->Object().Add<ActiveBtnPrefab>();
  engine::Runtime::RunFrames(1);
  tap->model = std::make_shared<SystemUIBtnModel>();
  // The ids 7 and 10 are the two ends of the gift range and 11 lies just past it, so two of the
  // four taps produce message 182.
  for (int id : {3, 7, 11, 10}) {
    tap->model->Id = id;
    tap->GetGiftClick();
  }
  EXPECT_TRUE(server->WaitForReceived(182, 2, std::chrono::seconds(2)));
  // Gives a wrongly sent third record real time to arrive; counting at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server->CountReceived(182), 2u);
  // The world and its connection are taken down while the server is still there to talk to.
  engine::Runtime::Reset();
  server.reset();
}

TEST_F(ActivityColumn, WithoutTheBundleNothingIsBuiltAndOneLineSaysWhy) {
  auto* column = StartColumn();
  // Well beyond the usual wait, so a late build or a repeated log line would be noticed.
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(column->ActiveBtnObjArr.empty());
  EXPECT_EQ(uiLeft->ChildCount(), 0);
  EXPECT_EQ(log.Count("ShowActiveBtn: "), 1);
  // A failed open must not leave an entry in the cache, or later callers would take the bundle for
  // loaded.
  EXPECT_FALSE(ABManager::DicContainsAB(ABName::Hall_LeftActive));
}

TEST_F(ActivityColumn, AButtonTemplateMissingFromTheBundleIsSkippedAndItsPlaceholderStays) {
  testsupport::BundleBuilder("activity")
      .AddTemplate("HallLeftModel1", ReadJson(kContent / "bundles/Common/Activity/activity.respak/templates/HallLeftModel1.json"))
      .WriteTo(persistent / ShowActiveBtn::kBundlePath);
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.2);
  // The table still has three rows, but the bundle only has the first template. The slots are made
  // from the rows, so there are two of them, and each of the two missing templates is logged once.
  EXPECT_EQ(ButtonNames(*column), (std::vector<std::string>{"HallLeftModel1(Clone)"}));
  EXPECT_EQ(uiLeft->ChildCount(), 2);
  EXPECT_EQ(log.Count("ShowActiveBtn: the bundle has no button"), 2);
}

// The second rebuild is asked for one frame after the first, while that one is still waiting for
// its layout. Only one of them may go on to build; otherwise there would be six buttons and four
// slots.
TEST_F(ActivityColumn, TwoRebuildsInARowLeaveOneSetAndTheSwapActsOnIt) {
  WriteActivityBundle(persistent);
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.2);
  ASSERT_EQ(column->ActiveBtnObjArr.size(), 3u);
  lobby->RefreshHallLeftActiveBtns();
  engine::Runtime::RunFrames(1);
  lobby->RefreshHallLeftActiveBtns();
  engine::Runtime::RunFor(0.5);
  EXPECT_EQ(ObjectsNamed("HallLeftModel"), 3) << "one set of buttons";
  EXPECT_EQ(ObjectsNamed("ActiveBtnPos"), 2) << "one set of placeholders";
  ASSERT_EQ(column->ActiveBtnObjArr.size(), 3u);
  EXPECT_EQ(uiLeft->ChildCount(), 2);

  // Two hours left means the count-down is running, so the swap must hide the bonus button and
  // show its twin without building anything.
  Player::TargetAwardTime = kNow + 2h;
  lobby->RefreshHallLeftActiveBtnsSetPos();
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(column->ActiveBtnObjArr[0]->ActiveSelf());
  EXPECT_TRUE(column->ActiveBtnObjArr[1]->ActiveSelf());
  EXPECT_TRUE(column->ActiveBtnObjArr[2]->ActiveSelf()) << "ordinary buttons keep their template's visibility";
}

// The swap works on the first two entries of the array. With just one it must leave that button
// visible, although the running count-down would otherwise hide it.
TEST_F(ActivityColumn, ASwapWithFewerThanTwoButtonsDoesNothing) {
  testsupport::BundleBuilder("activity")
      .AddTemplate("HallLeftModel1", ReadJson(kContent / "bundles/Common/Activity/activity.respak/templates/HallLeftModel1.json"))
      .WriteTo(persistent / ShowActiveBtn::kBundlePath);
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.2);
  ASSERT_EQ(column->ActiveBtnObjArr.size(), 1u);
  Player::TargetAwardTime = kNow + 2h;
  lobby->RefreshHallLeftActiveBtnsSetPos();
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(column->ActiveBtnObjArr[0]->ActiveSelf());
}

TEST_F(ActivityColumn, TutorialStep4StartsOnlyForAPlayerBetweenSteps2And4) {
  struct Case {
    bool hasOverGuide;
    std::vector<std::string> progress;
    bool starts;
  };
  // Step 4 needs all three conditions: the guide not over, "2" among the finished steps and "4"
  // not among them. The last three cases each break one.
  const Case cases[] = {
      {false, {"1", "2"}, true},
      {true, {"1", "2"}, false},
      {false, {"1"}, false},
      {false, {"1", "2", "4"}, false},
  };
  WriteActivityBundle(persistent);
  auto* guide = MakeGuide();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress.size());
    Player::hasOverGuide = c.hasOverGuide;
    Player::guideProgressArr = c.progress;
    // The saved progress is cleared so that the strings read below come from this case.
    engine::Prefs::DeleteAll();
    guide->blackBg->SetActive(false);
    auto* column = StartColumn();
    engine::Runtime::RunFor(0.2);
    ASSERT_FALSE(column->ActiveBtnObjArr.empty());
    EXPECT_EQ(guide->blackBg->ActiveSelf(), c.starts);
    EXPECT_EQ(column->NpcModelSq.IsActive(), c.starts);
    if (c.starts) {
      EXPECT_EQ(guide->GetTarget(), column->ActiveBtnObjArr[0].Get());
      EXPECT_TRUE(Player::hasOverGuide);
      // Starting step 4 stores 3 and 4 together: the player's 1 and 2 become "1,2,3,4".
      EXPECT_EQ(engine::Prefs::GetString("guideProgress", ""), "1,2,3,4");
      EXPECT_EQ(engine::Prefs::GetString("guide", ""), "true");
      // Recorded at once: a rebuild does not start it again.
      lobby->RefreshHallLeftActiveBtns();
      engine::Runtime::RunFor(0.3);
      // The first sequence has had at least these 0.3 s to run. An active one with less than 0.2 s
      // behind it could only have been started by the rebuild.
      EXPECT_FALSE(column->NpcModelSq.IsActive() && column->NpcModelSq.Elapsed() < 0.2f);
    }
    // The sequence is stopped before its column and target go away, and the slots are cleared too,
    // so the next case starts from an empty column.
    column->NpcModelSq.Kill(false);
    engine::Destroy(&column->Object());
    for (auto& b : column->ActiveBtnObjArr) engine::Destroy(b.Get());
    engine::DestroyChildren(uiLeft);
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(ActivityColumn, ATapUnderTheGuideMaskOpensAtOnceAndThe1010StopsTheFigure) {
  WriteActivityBundle(persistent);
  auto* guide = MakeGuide();
  // Steps 1 and 2 done make the column start step 4, which puts up the mask this test taps under.
  Player::guideProgressArr = {"1", "2"};
  Listen(static_cast<int32_t>(PackCommand::CC_HideGuideToDefult));
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.2);
  ASSERT_TRUE(guide->blackBg->ActiveSelf());
  ASSERT_TRUE(column->NpcModelSq.IsActive());
  const auto figureBefore = guide->NPCModel->GetTransform().Position();
  auto* prefab = column->ActiveBtnObjArr[0]->Get<ActiveBtnPrefab>();
  ASSERT_TRUE(prefab->canvasBlackBg);
  // The press runs the button's handler directly, so the window can be checked before another
  // frame has run.
  column->ActiveBtnObjArr[0]->FindChild("ClickBtn")->Get<engine::Button>()->Press();
  EXPECT_EQ(WindowsOnScreen(*mid), "UIHalloween") << "opened at once, not queued";
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  EXPECT_TRUE(heard.empty()) << "1010 comes in a later frame";
  engine::Runtime::RunFrames(2);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(column->NpcModelSq.IsActive()) << "killed when 1010 was dispatched";
  EXPECT_FALSE(guide->blackBg->ActiveSelf());
  // When 1010 is handled the figure goes back to its resting place, besides its sequence being
  // stopped.
  EXPECT_EQ(guide->NPCModel->GetTransform().Position().x, guide->NPCPos0->GetTransform().Position().x);
  (void)figureBefore;
  // While its window stays, a second tap opens nothing more.
  prefab->BtnClick();
  // The button remembers the window it opened and does nothing while that one is alive; a second
  // window would show up in this list.
  EXPECT_EQ(WindowsOnScreen(*mid), "UIHalloween");
}

TEST_F(ActivityColumn, TheWatcherAsksForOneSwapPerChangeUnlessTheHallEntriesSayOtherwise) {
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshHallLeftActiveBtnsSetPos));
  struct Case {
    std::vector<int32_t> entries;
    int toRunning;
    int toReady;
  };
  // An entry 1 silences the request when the count-down starts, and an entry 0 the one when it
  // ends. With both, neither is sent.
  const Case cases[] = {{{}, 1, 1}, {{1}, 0, 1}, {{0}, 1, 0}, {{0, 1}, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.size());
    heard.clear();
    GameManagerStatics::hallEntryIdArr = c.entries;
    // The watcher is made while the bonus is ready, and its first frames must not report that
    // state as a change.
    Player::TargetAwardTime = kNow - 1s;
    auto* watcher = MakeRect("Watcher", hall, {0, 0}, {1, 1})->Add<HallAwardTimeRefreshControl>();
    engine::Runtime::RunFrames(3);
    EXPECT_TRUE(heard.empty());
    Player::TargetAwardTime = kNow + 30min;
    // Five frames, not one, so that a watcher repeating its request on each frame would be
    // counted.
    engine::Runtime::RunFrames(5);
    EXPECT_EQ(static_cast<int>(heard.size()), c.toRunning);
    // The flag follows the count-down even where the hall entries keep the request from being
    // sent.
    EXPECT_TRUE(watcher->isShowTimeTextAndHiddenFirstObj);
    // Zero seconds left already counts as ready.
    Player::TargetAwardTime = kNow;
    engine::Runtime::RunFrames(5);
    EXPECT_EQ(static_cast<int>(heard.size()), c.toRunning + c.toReady);
    EXPECT_FALSE(watcher->isShowTimeTextAndHiddenFirstObj);
    // An old watcher left alive would answer the next case's changes too and double its counts.
    engine::Destroy(&watcher->Object());
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(ActivityColumn, TapsByWhatTheButtonHolds) {
  WriteActivityBundle(persistent);
  // A bare template is enough here: only whether its clone appears on the window canvas matters.
  testsupport::BundleBuilder("w").AddTemplate("Win", nlohmann::json{{"name", "Win"}}).WriteTo(persistent / "w.respak");
  auto bundle = engine::Bundle::Open(persistent / "w.respak");
  ASSERT_TRUE(bundle);
  auto win = bundle->Load<engine::TemplateAsset>("Win");
  auto* guide = MakeGuide();
  Listen(static_cast<int32_t>(PackCommand::CC_HideGuideToDefult));

  struct Case {
    const char* name;
    bool prefab;
    bool showObjAlive;
    bool mask;
    int modelId;  // 0: no row
    bool opens;
    bool posts1010;
  };
  // A window opens when the button holds one and its earlier one is not alive, whatever the row's
  // id. Message 1010 is posted only if a window opens while the mask is showing.
  const Case cases[] = {
      {"window, gift row 7", true, false, false, 7, true, false},
      {"window, gift row 10, mask showing", true, false, true, 10, true, true},
      {"window, ordinary row", true, false, false, 3, true, false},
      {"window already open", true, true, false, 8, false, false},
      {"no window, no row", false, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    engine::DestroyChildren(mid->blackBg.Get());
    mid->blackBg->SetActive(false);
    guide->blackBg->SetActive(c.mask);
    engine::Runtime::RunFrames(1);
    auto* button = MakeButton("Btn", hall, {0, 0}, {100, 100});
    auto* tap = button->Object().Add<ActiveBtnPrefab>();
    // The button looks up the window canvas by itself, and needs this frame before it can be
    // pressed.
    engine::Runtime::RunFrames(1);
    ASSERT_EQ(tap->canvasBlackBg.Get(), mid->blackBg.Get());
    if (c.prefab) tap->activePrefab = win;
    if (c.modelId) {
      tap->model = std::make_shared<SystemUIBtnModel>();
      tap->model->Id = c.modelId;
    }
      engine::SceneObject* earlier = nullptr;
    // Stands in for a window opened by an earlier tap that is still on the screen.
    if (c.showObjAlive) tap->showObj = earlier = MakeRect("Earlier", mid->blackBg.Get(), {0, 0}, {1, 1});
    engine::Audio::ClearPlayLog();
    button->Press();
    // The click sound is played once for every tap, even when no window opens.
    ASSERT_EQ(engine::Audio::PlayLog().size(), 1u);
    EXPECT_EQ(engine::Audio::PlayLog()[0].clip, "Audio/Hall/Click_effect");
    const bool opened = mid->blackBg->FindChild("Win(Clone)") != nullptr;
    EXPECT_EQ(opened, c.opens);
    if (opened) {
      EXPECT_EQ(tap->showObj->Name(), "Win(Clone)");
    }
    if (earlier) {
      // A refused tap must keep the reference to the living window; losing it would let the next
      // tap open a second one.
      EXPECT_EQ(tap->showObj.Get(), earlier);
    }
    // 1010 is posted for a later frame, so it cannot be counted straight after the press.
    engine::Runtime::RunFrames(2);
    EXPECT_EQ(heard.size(), c.posts1010 ? 1u : 0u);
    engine::Destroy(&button->Object());
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(ActivityColumn, APackCallbackAfterARebuildLeavesTheOldButtonAlone) {
  WriteActivityBundle(persistent);
  ASSERT_TRUE(testsupport::HallUiWorld::Channel(1));
  engine::Runtime::RunFrames(2);
  // The updater is what carries out a pack request, so the tap below needs it to exist.
  ASSERT_TRUE(CheckActiveManager::Instance) << "the root object makes the updater";
  auto* column = StartColumn();
  engine::Runtime::RunFor(0.2);
  auto row = std::make_shared<SystemUIBtnModel>();
  row->Id = 6;
  row->ShowPrefab = "UIHalloween";
  row->ShowPrefabABLocalPath = "Activity/Activity6/activity6.respak";
  csvSystemUIBtnModel::dict.Set(6, row);
  auto* old = column->ActiveBtnObjArr[2]->Get<ActiveBtnPrefab>();
  // A button holding a window opens it directly. Clearing it sends the tap down the pack road,
  // with the row above naming the pack and its window.
  old->activePrefab = nullptr;
  old->model = row;
  old->BtnClick();
  ASSERT_TRUE(CheckActiveManager::DownLoadEndWithSysId) << "the button handed its completion to the updater";
  // The callback is copied so that it can be called after the rebuild, whatever becomes of the
  // static one meanwhile.
  auto completion = CheckActiveManager::DownLoadEndWithSysId;
  // The rebuild destroys the button that asked for the pack, as can happen while a download is
  // under way.
  lobby->RefreshHallLeftActiveBtns();
  engine::Runtime::RunFor(0.3);
  log.Clear();
  completion(6);
  // The callback has to notice that its button is gone and stop there, before it touches the row
  // or the pack.
  EXPECT_TRUE(log.Contains("its button is gone"));
  EXPECT_FALSE(log.Contains("holds no window")) << "nothing looked for the window of a destroyed button";
  EXPECT_EQ(WindowsOnScreen(*mid), "");
}

TEST_F(ActivityColumn, ThePackArrivesWithOrWithoutItsWindow) {
  auto* tapHost = MakeButton("Btn", hall, {0, 0}, {100, 100});
  auto* tap = tapHost->Object().Add<ActiveBtnPrefab>();
  engine::Runtime::RunFrames(1);
  tap->model = std::make_shared<SystemUIBtnModel>();
  tap->model->Id = 6;
  tap->model->ShowPrefabABLocalPath = "Activity/Activity6/activity6.respak";
  // The pack is put on disk beforehand, so the two completion calls below act as if a download had
  // just finished.
  testsupport::BundleBuilder("activity6")
      .AddTemplate("UIHalloween", ReadJson(kContent / "packs/Activity/Activity6/activity6.respak/templates/UIHalloween.json"))
      .WriteTo(persistent / "Activity/Activity6/activity6.respak");

  // The pack opens but has no template of this name, so the button stays without a window and the
  // log names the pack.
  tap->model->ShowPrefab = "UINoSuchWindow";
  tap->DownLoadEndWithSysId(6);
  EXPECT_FALSE(tap->activePrefab);
  EXPECT_EQ(log.Count("ActiveBtnPrefab: \"Activity/Activity6/activity6.respak\" holds no window"), 1);
  EXPECT_EQ(WindowsOnScreen(*mid), "");

  tap->model->ShowPrefab = "UIHalloween";
  // The earlier failure must not stick: with a name the pack does hold, the same button loads the
  // window and opens it at once, without another tap.
  tap->DownLoadEnd();
  EXPECT_EQ(WindowsOnScreen(*mid), "UIHalloween");
}

}  // namespace
