// The hall's small widgets: the picture counter in the hall and the ready room, the rank button on the
// pop-up queue, the pet button against the development resource server, the analytics-only buttons,
// the press tint, the how-to-play button and the message banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "config/csvBigMapModel.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallComingClickControl.h"
#include "hall_ui/HallGamePointClickColorControl.h"
#include "hall_ui/HallPetControl.h"
#include "hall_ui/HallShowRank.h"
#include "hall_ui/HallShowTopPic.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/ShowGuidePlayInfo.h"
#include "hall_ui/ShowHalloweenMsg.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/DownLoadManager.h"
#include "support/HallUiWorld.h"
#include "support/PackServer.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;

// A window template: a plain panel.
nlohmann::json Window(const std::string& name) {
  return {{"name", name},
          {"transform", {{"rect", {{"sizeDelta", {400, 300}}}}}},
          {"components", nlohmann::json::array({{{"type", "Image"}}})}};
}

// Gives the widget tests a pop-up queue, a HallCanvas and a player in the hall scene. Widgets are
// added in each test, their fields set, and a frame run so that they start and bind their buttons.
// Time is the engine's virtual clock, except in the pet tests, where a real download runs and the
// waiting is bounded in real seconds. Windows are checked through WindowsOnScreen, and
// pushPrefabArr tells whether a window was queued or placed directly.
class HallWidgets : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
    canvas = MakeCanvas("HallCanvas");
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    engine::Runtime::RunFrames(1);
  }
  void TearDown() override {
    // The map rows live in a static dictionary that would otherwise carry this test's levels into
    // the next one.
    csvBigMapModel::dict.Clear();
    HallUiWorld::TearDown();
  }
  // A map row whose picture is rows x columns (an empty list for none).
  static void PictureRow(int id, std::vector<int32_t> rowsAndColumns, int playType = 1) {
    auto row = std::make_shared<BigMapModel>();
    row->Id = id;
    row->Number = id;
    row->RowsAndColumns = std::move(rowsAndColumns);
    row->Play_type = playType;
    csvBigMapModel::dict.Set(id, row);
  }
  // Each name becomes a plain window template in a bundle at the path the widget loads from. A
  // name left out is how a test sets up a bundle that exists but lacks the wanted window.
  void WriteBundle(const std::string& relative, const std::string& bundleName, const std::vector<std::string>& windows) {
    testsupport::BundleBuilder bundle(bundleName);
    for (const auto& name : windows) bundle.AddTemplate(name, Window(name));
    bundle.WriteTo(persistent / relative);
  }
  // Frames of the virtual clock until the condition holds (bundle reads finish within a few frames).
  static bool Frames(const std::function<bool()>& done, int limit = 60) {
    // The condition is tested before each frame, so one that already holds costs no frame, and it
    // is evaluated once more for the result. It should therefore have no side effects.
    for (int i = 0; i < limit && !done(); ++i) engine::Runtime::RunFrames(1);
    return done();
  }
  static void Dispatch(PackCommand command) {
    // Handlers run inside this call: the counter test reads the new text straight after it without
    // running a frame.
    NetEventHandler::DispatchEvent(std::make_shared<Package>(command));
  }

  MidCanvasControl* mid = nullptr;
  engine::SceneObject* canvas = nullptr;
};

// ---- Picture counter ----

TEST_F(HallWidgets, PictureCounterByScenePiecesAndPictureSize) {
  struct Case {
    const char* name;
    PlayerCurrentScene scene;
    std::map<int32_t, int32_t> pieces;
    // The optional separates a level without a map row from a row whose list has the wrong length;
    // the two cases log different messages.
    std::optional<std::vector<int32_t>> size;  // the map row of level 2; none without a row
    bool withText;
    const char* shown;
    // Null means the log is not checked for this case, not that nothing may be logged.
    const char* logged;
  };
  // In the hall the counter shows how many levels are complete: 5 of 3 x 2 = 6 pieces gives "0",
  // while 6 of 6 on level 2 with 0 of 1 on level 3 gives "1". In the ready room it shows the
  // current level, capped at the total, so 7 pieces read "6/6" and the excess is logged. Where no
  // count can be formed, or in the game scene, the text is not touched.
  const Case cases[] = {
      {"hall, nothing complete", PlayerCurrentScene::PlayerAtHallScene, {{2, 5}}, std::vector<int32_t>{3, 2}, true, "0", nullptr},
      {"hall, one complete", PlayerCurrentScene::PlayerAtHallScene, {{2, 6}, {3, 0}}, std::vector<int32_t>{3, 2}, true, "1", nullptr},
      {"ready, 7 of 3 x 2", PlayerCurrentScene::PlayerAtReadyScene, {{2, 7}}, std::vector<int32_t>{3, 2}, true, "6/6",
       "level 2 has 7 pieces of a picture of 6"},
      {"ready, 4 of 3 x 2", PlayerCurrentScene::PlayerAtReadyScene, {{2, 4}}, std::vector<int32_t>{3, 2}, true, "4/6", nullptr},
      {"ready, level not collected yet", PlayerCurrentScene::PlayerAtReadyScene, {}, std::vector<int32_t>{3, 2}, true, "0/6", nullptr},
      {"ready, no map row", PlayerCurrentScene::PlayerAtReadyScene, {{2, 4}}, std::nullopt, true, "-", "no map row for level 2"},
      {"ready, one number", PlayerCurrentScene::PlayerAtReadyScene, {{2, 4}}, std::vector<int32_t>{6}, true, "-",
       "is not two numbers"},
      {"game scene", PlayerCurrentScene::PlayerAtGameScene, {{2, 4}}, std::vector<int32_t>{3, 2}, true, "-", nullptr},
      {"no NumText", PlayerCurrentScene::PlayerAtHallScene, {}, std::vector<int32_t>{3, 2}, false, nullptr, "has no NumText"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    csvBigMapModel::dict.Clear();
    if (c.size) PictureRow(2, *c.size);
    // Level 3 always has a one-piece picture, so its 0 pieces in the second case count as
    // incomplete and not as a level without a row.
    PictureRow(3, {1, 1});
    Player::pictureCountDict = c.pieces;
    Player::gameId = 2;
    Player::currentScene = c.scene;
    log.Clear();
    auto* bar = MakeRect("TopPic", canvas, {0, 300}, {200, 60});
    auto* counter = bar->Add<HallShowTopPic>();
    engine::Text* text = c.withText ? MakeRect("NumText", bar, {0, 0}, {100, 40})->Add<engine::Text>() : nullptr;
    // The dash marks untouched text. It shows that nothing is written before the delay, and that
    // the failing cases leave the label as it was.
    if (text) text->SetText("-");
    counter->NumText = text;
    engine::Runtime::RunFrames(1);  // started; the first show waits 0.04 s
    if (text) {
      EXPECT_EQ(text->GetText(), "-");
    }
    engine::Runtime::RunFor(HallShowTopPic::kFirstShowDelay);
    if (text) {
      EXPECT_EQ(text->GetText(), c.shown);
    }
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // Showing a level that has no entry yet also creates one with 0, so the counter changes player
    // data as it reads it.
    if (c.scene == PlayerCurrentScene::PlayerAtReadyScene && c.pieces.empty()) {
      EXPECT_EQ(Player::pictureCountDict.count(2), 1u) << "the level is added with 0";
    }
    // Each case builds its own bar; this one is removed, with a frame to carry it out, so that its
    // counter is gone before the next case changes the rows and the scene.
    engine::Destroy(bar);
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(HallWidgets, PictureCounterRewritesOn1038UntilDestroyed) {
  PictureRow(2, {1, 2});
  auto* bar = MakeRect("TopPic", canvas, {0, 300}, {200, 60});
  auto* counter = bar->Add<HallShowTopPic>();
  counter->NumText = MakeRect("NumText", bar, {0, 0}, {100, 40})->Add<engine::Text>();
  // Longer than the 0.04 s first-show delay, so the first text is already written when the message
  // arrives.
  engine::Runtime::RunFor(0.1);
  EXPECT_EQ(counter->NumText->GetText(), "0");
  // The picture is 1 x 2, so 2 pieces complete it and the hall count goes from 0 to 1. Changing
  // the dictionary alone does not rewrite the text; the dispatched message does.
  Player::pictureCountDict[2] = 2;
  Dispatch(PackCommand::CC_RefreshTopPicCount);
  EXPECT_EQ(counter->NumText->GetText(), "1");
  engine::Destroy(bar);
  engine::Runtime::RunFrames(1);
  // The counter must take its handler back when destroyed, or a later message would call into an
  // object that no longer exists.
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::CC_RefreshTopPicCount)), 0u);
}

TEST_F(HallWidgets, PictureButtonOpensPuzzleInTheHallAndCardDetailsElsewhereUnqueued) {
  WriteBundle(HallShowTopPic::kBundlePath, "uiuserinfo", {"Puzzle", "CardDetials"});
  auto* bar = MakeRect("TopPic", canvas, {0, 300}, {200, 60});
  auto* counter = bar->Add<HallShowTopPic>();
  counter->BgBtn = MakeButton("BgBtn", bar, {0, 0}, {200, 60});
  engine::Runtime::RunFrames(2);
  counter->BgBtn->Press();
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "Puzzle"; })) << WindowsOnScreen(*mid);
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "placed directly, not queued";

  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  counter->ShowPicView();
  // The second window joins the first instead of replacing it: windows placed directly don't clear
  // what is under the background.
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "Puzzle,CardDetials"; })) << WindowsOnScreen(*mid);
}

// ---- Rank button ----

TEST_F(HallWidgets, RankButtonShowsFromAnIdleQueueAndQueuesBehindAWindowOnScreen) {
  WriteBundle(HallShowRank::kBundlePath, "uirank", {"RankUIDisplay", "Other"});
  auto* button = MakeButton("RankBtn", canvas, {-300, 0}, {100, 100});
  button->Object().Add<HallShowRank>();
  engine::Runtime::RunFrames(1);

  // From an idle queue the press shows the window at once, but its entry stays in pushPrefabArr
  // while it is on screen. That is why the second press makes the size 2 and the waiting entry is
  // at index 1.
  button->Press();
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "RankUIDisplay"; })) << WindowsOnScreen(*mid);

  // With a window on screen the rank list waits behind it (type 3), not shown.
  button->Press();
  // A few frames are given so that a window wrongly shown at once would have had time to load and
  // appear.
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(WindowsOnScreen(*mid), "RankUIDisplay");
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u) << "the one on screen, and the new one behind it";
  const PushModel& queued = *mid->pushPrefabArr[1];
  EXPECT_EQ(queued.abName, ABName::UIRankList);
  EXPECT_EQ(queued.localPath, "UI/UIRank/uirank.respak");
  EXPECT_EQ(queued.prefabName, "RankUIDisplay");
  EXPECT_EQ(queued.type, 3);
  EXPECT_TRUE(queued.showBlackBgAlph);
  EXPECT_TRUE(queued.clearBgBeforeShow);
  EXPECT_FALSE(queued.doLocalPush);
}

// ---- Analytics-only buttons ----

TEST_F(HallWidgets, EachAnalyticsButtonRecordsItsEventOnce) {
  auto* holder = MakeRect("Coming", canvas, {0, 0}, {10, 10});
  auto* coming = holder->Add<HallComingClickControl>();
  coming->RankListBtn = MakeButton("RankListBtn", canvas, {-300, 0}, {80, 80});
  coming->RightMidBtn = MakeButton("RightMidBtn", canvas, {0, 0}, {80, 80});
  coming->RightBottomBtn = MakeButton("RightBottomBtn", canvas, {300, 0}, {80, 80});
  coming->TestEditBtn = MakeButton("TestEditBtn", canvas, {300, 200}, {80, 80});
  // The four fields are filled before this first frame, in which the control starts and binds the
  // presses.
  engine::Runtime::RunFrames(1);
  const std::pair<engine::Button*, const char*> taps[] = {{coming->RankListBtn.Get(), "RankingList-Click"},
                                                          {coming->RightMidBtn.Get(), "ComingSoonGame-Click"},
                                                          {coming->RightBottomBtn.Get(), "Pet-Click"},
                                                          {coming->TestEditBtn.Get(), nullptr}};
  for (const auto& [button, name] : taps) {
    // The SDK record grows across the taps, so each one is judged against the count just before
    // it; exactly one more means the button was bound once.
    const size_t before = SdkCalls("attribution").size();
    button->Press();
    auto calls = SdkCalls("attribution");
    if (!name) {
      EXPECT_EQ(calls.size(), before) << "the test button reports nothing";
      continue;
    }
    ASSERT_EQ(calls.size(), before + 1) << name;
    EXPECT_EQ(calls.back()["call"], "TrackEvent");
    EXPECT_EQ(calls.back()["args"]["name"], name);
    // The event is sent with its name and no values.
    EXPECT_TRUE(calls.back()["args"]["values"].empty()) << calls.back().dump();
  }
}

// ---- Press tint ----

TEST_F(HallWidgets, PressTintsTheIconGreyAndReleaseBackToWhiteEachIn100ms) {
  auto* icon = MakeButton("IconButton", canvas, {0, 0}, {200, 200});
  auto* tint = icon->Object().Add<HallGamePointClickColorControl>();
  tint->iconBtn = icon;
  auto* other = MakeButton("Other", canvas, {400, 0}, {100, 100});
  engine::Runtime::RunFrames(1);
  auto* image = icon->Object().Get<engine::Image>();
  const float grey = 200.0f / 255.0f;

  // Pressing and releasing through the driver are two steps on a named path, so the test can look
  // at the tint while the button is held. The first press goes to another button and waits 0.2 s,
  // twice the length of the tint, so a wrong reaction would have shown.
  ASSERT_TRUE(engine::UiDriver::Press("HallCanvas/Other"));
  engine::Runtime::RunFor(0.2);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1) << "a press elsewhere does not tint";
  ASSERT_TRUE(engine::UiDriver::Release("HallCanvas/Other"));
  (void)other;

  ASSERT_TRUE(engine::UiDriver::Press("HallCanvas/IconButton"));
  // One frame is shorter than the 100 ms fade, so the colour must lie strictly between white (1)
  // and grey (about 0.78). A jump straight to grey would fail here.
  engine::Runtime::RunFrames(1);
  EXPECT_LT(image->GetColor().r, 1);
  EXPECT_GT(image->GetColor().r, grey) << "on its way";
  engine::Runtime::RunFor(0.1);
  EXPECT_FLOAT_EQ(image->GetColor().r, grey);
  EXPECT_FLOAT_EQ(image->GetColor().g, grey);
  EXPECT_FLOAT_EQ(image->GetColor().b, grey);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1);

  ASSERT_TRUE(engine::UiDriver::Release("HallCanvas/IconButton"));
  engine::Runtime::RunFor(0.1);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1);
  EXPECT_FLOAT_EQ(image->GetColor().g, 1);
  EXPECT_FLOAT_EQ(image->GetColor().b, 1);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1);
}

// ---- How-to-play ----

TEST_F(HallWidgets, HowToPlayByPlayType) {
  WriteBundle(ShowGuidePlayInfo::kWinWayPath, "prefab", {"CommonWinWayModel"});
  WriteBundle(ShowGuidePlayInfo::HintBundlePath(2), "game2res", {"Game2_Hint"});
  WriteBundle(ShowGuidePlayInfo::HintBundlePath(4), "game4res", {"Other"});
  PictureRow(1, {1, 1}, 1);
  PictureRow(2, {1, 1}, 2);
  PictureRow(4, {1, 1}, 3);
  auto* holder = MakeRect("GuidePlay", canvas, {0, 0}, {10, 10});
  auto* info = holder->Add<ShowGuidePlayInfo>();
  info->btn = MakeButton("btn", canvas, {-200, -300}, {80, 80});
  info->btn2 = MakeButton("btn2", canvas, {200, -300}, {80, 80});
  engine::Runtime::RunFrames(1);

  // Type 1: every queued window is discarded and the win-way window shows.
  mid->AddPush(ABName::None, "", "", 0, nullptr, [] {}, false, true, 3, true);
  mid->AddPush(ABName::None, "", "", 0, nullptr, [] {}, false, true, 3, true);
  Player::gameId = 1;
  info->btn->Press();
  // Checked with no frame between, so for this type the window is loaded and placed within the
  // press. The two entries added above are gone and the window's own entry is the one left.
  EXPECT_EQ(WindowsOnScreen(*mid), "CommonWinWayModel");
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->prefabName, "CommonWinWayModel");
  // Clears the queue and the screen, so that the empty queue checked after the hint can't be left
  // over from this window.
  mid->Stop();
  mid->DestroyAllAndHidden();
  engine::Runtime::RunFrames(1);

  // Another type: the level's hint, under the background, not queued.
  Player::gameId = 2;
  info->btn2->Press();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(WindowsOnScreen(*mid), "Game2_Hint");
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  mid->DestroyAllAndHidden();
  engine::Runtime::RunFrames(1);

  // A bundle without the hint and a level without a row open nothing.
  for (int32_t id : {4, 9}) {
    SCOPED_TRACE(id);
    Player::gameId = id;
    log.Clear();
    info->BtnClick();
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(WindowsOnScreen(*mid), "");
    EXPECT_TRUE(mid->pushPrefabArr.empty());
    // Both failures look alike on screen, and the log message is what tells them apart.
    EXPECT_TRUE(log.Contains(id == 4 ? "no hint Game4_Hint" : "no map row for level 9"));
  }
}

// ---- Message banner ----

class HallBanner : public HallWidgets {
 protected:
  void SetUp() override {
    HallWidgets::SetUp();
    // Messages are sent through the lobby and reach the banner as the CC_ShowHallMsg event, so the
    // tests cover that route and don't call the banner directly.
    lobby = MakeLobby();
    // The control sits on a holder apart from the panel it shows, so hiding the panel doesn't
    // switch off the control, and destroying the holder leaves the panel and its text in place to
    // be checked.
    auto* holder = MakeRect("HallMsg", canvas, {0, 0}, {10, 10});
    banner = holder->Add<ShowHalloweenMsg>();
    auto* image = MakeImage("MsgModel", canvas, {0, 200}, {600, 80});
    text = MakeRect("MsgText", &image->Object(), {0, 0}, {580, 60})->Add<engine::Text>();
    // Hidden before the banner starts; from then on this active flag, read by Showing, is what
    // says whether a message is up.
    image->Object().SetActive(false);
    banner->MsgModel = &image->Object();
    banner->ShowText = text;
    bannerImage = image;
    engine::Runtime::RunFrames(1);
  }
  bool Showing() const { return bannerImage->Object().ActiveSelf(); }

  NetLobby* lobby = nullptr;
  ShowHalloweenMsg* banner = nullptr;
  engine::Text* text = nullptr;
  engine::Image* bannerImage = nullptr;
};

TEST_F(HallBanner, AMessageShowsForTheFadesAndOneWithinThemIsDropped) {
  lobby->ShowHalloweenMsg("Level 5 is open");
  ASSERT_TRUE(Frames([&] { return Showing(); }, 5));
  EXPECT_EQ(text->GetText(), "Level 5 is open");
  EXPECT_FLOAT_EQ(bannerImage->GetColor().r, 0);
  EXPECT_FLOAT_EQ(bannerImage->GetColor().a, 0.6f);
  EXPECT_FLOAT_EQ(text->GetColor().a, 1);

  // Still within the 2 s fades, so the second message comes while the first is up. It is logged
  // and lost, and the first text stays.
  engine::Runtime::RunFor(1.5);
  lobby->ShowHalloweenMsg("Second");
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(text->GetText(), "Level 5 is open") << "dropped, not queued";
  EXPECT_TRUE(log.Contains("\"Second\" is dropped"));

  // The two 2 s fades, then the two 0.2 s ones; the banner goes as the image's fade ends.
  engine::Runtime::RunFor(0.55);
  EXPECT_TRUE(Showing());
  EXPECT_LT(bannerImage->GetColor().a, 0.6f);
  ASSERT_TRUE(Frames([&] { return !Showing(); }, 6));
  EXPECT_FLOAT_EQ(bannerImage->GetColor().a, 0);
  EXPECT_FLOAT_EQ(text->GetColor().a, 0);

  // Nothing was queued: the banner stays hidden until the next message.
  engine::Runtime::RunFor(3);
  EXPECT_FALSE(Showing());
  lobby->ShowHalloweenMsg("Third");
  ASSERT_TRUE(Frames([&] { return Showing(); }, 5));
  EXPECT_EQ(text->GetText(), "Third");
  // The last showing left the text at alpha 0, so a new message has to restore it or it would show
  // an empty panel.
  EXPECT_FLOAT_EQ(text->GetColor().a, 1);
}

TEST_F(HallBanner, TheHandlerGoesWithTheBanner) {
  engine::Destroy(&banner->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::CC_ShowHallMsg)), 0u);
  // With no handler left the message goes nowhere and must do no harm. The panel is not under the
  // destroyed holder, so Showing can still be read.
  lobby->ShowHalloweenMsg("Nobody");
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(Showing());
}

// ---- Pet button ----

class HallPet : public HallWidgets {
 protected:
  void SetUp() override {
    HallWidgets::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2);
    // The progress window is the real template from the source tree, not a plain panel. The JSON
    // parser throws if the file can't be read, so a moved template fails in SetUp and not later in
    // the download.
    std::ifstream view(std::filesystem::path(BINGO_SOURCE_DIR) / "content/resources/templates/ProgressModel.json");
    builtin.AddTemplate(DownLoadManager::kProgressModel, nlohmann::json::parse(view));
    SetBuiltin(builtin);
    manager = engine::SceneObject::Create("DownLoadManager")->Add<DownLoadManager>();
    // The window's bundle is local from the start. What the first tap has to fetch is the separate
    // pack for the current pet round, here Pet_1.
    WriteBundle(HallPetControl::kBundlePath, "uipet", {"Pet"});
    button = MakeButton("PetBtn", canvas, {500, -300}, {100, 100});
    pet = button->Object().Add<HallPetControl>();
    Player::CurrentPetCardRound = 1;
    packs.Start(temp->Path() / "web");
    // The pet pack is added to the tree that the server offers before the install into the
    // persistent folder. That install does not bring the pack along, as the first test asserts
    // before its tap.
    packs.tree->Pet(1);
    packs.Point();
    packs.tree->Install(persistent);
    engine::Runtime::RunFrames(2);
  }
  void TearDown() override {
    // The server goes first, because the tree it serves lies in the temporary folder held by the
    // base fixture.
    packs.Stop();
    HallWidgets::TearDown();
  }
  // Tells only that the file exists. The tests also wait for HasBeganDownloadPet to fall before
  // they take the download as finished.
  bool PetPackLocal() const { return std::filesystem::exists(persistent / "Common/Pet_1/pet_1.respak"); }

  testsupport::PackServer packs;
  DownLoadManager* manager = nullptr;
  engine::Button* button = nullptr;
  HallPetControl* pet = nullptr;
};

TEST_F(HallPet, TheFirstTapDownloadsAndOpensNothingTheNextOpensThePetWindow) {
  ASSERT_FALSE(PetPackLocal());
  button->Press();
  EXPECT_TRUE(manager->HasBeganDownloadPet);
  // The pack comes from a server and not from the virtual clock, so frames are pumped until it is
  // there, for at most 20 real seconds.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return PetPackLocal() && !manager->HasBeganDownloadPet; },
                                     std::chrono::seconds(20)));
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(WindowsOnScreen(*mid), "") << "a finished download opens nothing";

  button->Press();
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "Pet"; })) << WindowsOnScreen(*mid);
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "placed directly, not queued";
  // One request over both taps: the second tap found the pack on disk and went straight to the
  // window.
  EXPECT_EQ(packs.Paths("Common/Pet_1/pet_1.respak").size(), 1u) << "the local pack is not fetched again";
}

TEST_F(HallPet, ADownloadThatEndsAfterTheButtonWentDoesNothingWithIt) {
  // Slows the pack's transfer so that the download is still running when the button is destroyed;
  // at full speed it might end first and the case would not be reached.
  packs.Fault("Common/Pet_1/pet_1.respak", devserver::FaultMode::Slow, 1, 50);
  button->Press();
  ASSERT_TRUE(manager->HasBeganDownloadPet);
  // HallPetControl sits on the same object and goes with the button. The download belongs to the
  // manager and runs on to its end, where the callback finds the control gone, logs it and opens
  // nothing.
  engine::Destroy(&button->Object());
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return PetPackLocal() && !manager->HasBeganDownloadPet; },
                                     std::chrono::seconds(30)));
  EXPECT_TRUE(log.Contains("HallPetControl: the pet button is gone; the download's end is dropped"));
  EXPECT_EQ(WindowsOnScreen(*mid), "");
}

}  // namespace
