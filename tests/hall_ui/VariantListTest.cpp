// The hall's game-variant list: the buttons built from the rows it is handed (order, pictures, the
// rows that stop the build), its bundle kept while the hall exists, and the tap on a variant against
// the development resource server: enter at once, download then enter, a second tap while the pack
// is being updated, a failed download, a completion that comes after the player left the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/CsvMgr.h"
#include "engine/media/Audio.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/BottomGameItemClick.h"
#include "hall_ui/ShowBottomGameList.h"
#include "hall_ui/ShowSystemPlayUI.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/ResourceLinks.h"
#include "core/GameManager.h"
#include "scripting/ScriptEnv.h"
#include "support/HallUiWorld.h"
#include "support/PackServer.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using bingo::BottomGameItemClick;
using bingo::Player;
using bingo::PlayerCurrentScene;
using bingo::ShowBottomGameList;
using Row = ShowBottomGameList::Row;

nlohmann::json ContentJson(const std::string& relative) {
  std::ifstream in(fs::path(BINGO_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// A valid row with everything derived from the id: 201 gives "BottomGame201", "Game201",
// "game201scene.respak" and "Game201Scene". The values are strings, as in the table, Id included.
// Tests spoil one column of such a row to see how it is refused.
Row VariantRow(int id) {
  const std::string n = std::to_string(id);
  return {{"Id", n},
          {"BtnImageName", "BottomGame" + n},
          {"RootAssetName", "Game" + n},
          {"SceneAssetName", "game" + n + "scene.respak"},
          {"SceneName", "Game" + n + "Scene"}};
}

nlohmann::json EmptyScene(const std::string& name) {
  return {{"scene", name}, {"roots", nlohmann::json::array()}};
}

class VariantList : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .AddTemplate(bingo::GameManager::kActiveProgressModel,
                     ContentJson(std::string("resources/templates/") + bingo::GameManager::kActiveProgressModel + ".json"))
        .AddTemplate("BottomGameListBtn", ContentJson("resources/templates/BottomGameListBtn.json"))
        .AddScene("1Main", EmptyScene("1Main"))
        .AddScene("Ready", EmptyScene("Ready"))
        .AddScene("Other", EmptyScene("Other"));
    // Must come before the first Load(), which takes "1Main" from this bundle.
    SetBuiltin(builtin);
    ASSERT_TRUE(engine::Scenes::Load("1Main"));
    engine::Runtime::RunFrames(1);
    // A finished pack is entered only while the player counts as being in the hall. Without this
    // line the downloads would complete and the "Ready" scene would never come.
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  }
  void TearDown() override {
    // The server hands out files from the world's temporary folder, so it stops before the base
    // class takes the world down.
    packs.Stop();
    HallUiWorld::TearDown();
  }

  // The bottom-game bundle with the pictures of the given variants.
  void WritePictures(const std::vector<int>& ids) {
    testsupport::BundleBuilder bundle("asset");
    for (int id : ids) bundle.PictureSprite("BottomGame" + std::to_string(id), 8, 8);
    bundle.WriteTo(persistent / ShowBottomGameList::kBundlePath);
  }
  // The hall's bar, the list panel (hidden) with its scroll content, and the list's own button on the bar.
  ShowBottomGameList* MakeList() {
    // The object names matter: Tap() and the script test find the buttons by the path
    // "Hall/UIBottomGameList/Scroll/Content/...".
    auto* canvas = MakeCanvas("Hall");
    auto* bar = MakeImage("UIBottom", canvas, {0, -480}, {1920, 120});
    auto* panel = MakeImage("UIBottomGameList", canvas, {0, -480}, {1920, 120});
    // Hidden as in the hall at rest; the variants can be tapped once ShowBottomGameListClick() has
    // swapped it with the bar.
    panel->Object().SetActive(false);
    auto* scroll = MakeImage("Scroll", &panel->Object(), {0, 0}, {1800, 120});
    auto* content = MakeRect("Content", &scroll->Object(), {0, 0}, {1800, 120});
    auto* panelScroll = scroll->Object().Add<engine::ScrollPanel>();
    panelScroll->content = content;
    auto* opener = MakeImage("GameListBtn", &bar->Object(), {0, 0}, {200, 100});
    opener->Object().Add<engine::Button>();
    auto* list = opener->Object().Add<ShowBottomGameList>();
    // The references are set before a frame runs, so the list has them when it starts.
    list->UIBottom = &bar->Object();
    list->UIBottomGameList = &panel->Object();
    list->scrollRect = panelScroll;
    // Buttons() and Ids() read this, so they follow the list made last. A second MakeList() in a
    // test turns them away from the first.
    contentObj = content;
    return list;
  }
  // The list started with its bundle loaded (or its load ended).
  ShowBottomGameList* StartedList() {
    auto* list = MakeList();
    // Enough frames for the local bundle to be read or to fail. Tests that want the list before
    // its bundle call MakeList() instead and run none.
    engine::Runtime::RunFrames(4);
    return list;
  }
  std::vector<BottomGameItemClick*> Buttons() const {
    std::vector<BottomGameItemClick*> out;
    for (int i = 0; i < contentObj->ChildCount(); ++i) {
      engine::SceneObject* child = contentObj->Child(i);
      // Destroyed children can still hang under the content until the frame ends, so they are
      // passed over. A child without the component is kept as a null entry, which Ids() shows as
      // -1.
      if (!child->IsMarkedForDestroy()) out.push_back(child->Get<BottomGameItemClick>());
    }
    return out;
  }
  std::vector<int> Ids() const {
    std::vector<int> out;
    for (auto* b : Buttons()) out.push_back(b ? b->gameId : -1);
    return out;
  }
  // The wait is in real seconds because the downloads run against a live local server. The limit
  // only matters when something hangs.
  static bool Pump(const std::function<bool()>& done, int seconds = 30) {
    return testsupport::PumpUntil(done, std::chrono::seconds(seconds));
  }
  int Requests(const std::string& relative) const {
    int n = 0;
    // Paths() also gives requests below the path it is asked for, as its use with kPack shows, so
    // the exact path is compared here.
    for (const auto& path : packs.Paths(relative))
      if (path == relative) ++n;
    return n;
  }

  // The resource server with variant 201 published, the client pointed at it.
  void Serve() {
    // The server is started before its tree is filled with the variant, and the client is pointed
    // at it after that. Version 1.0.1 is also part of the folder that
    // AnUnchangedPackEntersTheReadyRoomAtOnce copies its pack from.
    packs.Start(temp->Path() / "web");
    packs.tree->Variant(201, "1.0.1");
    packs.Point();
    packs.tree->Install(persistent);
  }
  // A variant button of the list, started and shown.
  engine::Ref<BottomGameItemClick> VariantButton(ShowBottomGameList* list) {
    list->CreateActiveBtns(std::vector<Row>{VariantRow(201)});
    list->ShowBottomGameListClick();
    engine::Runtime::RunFrames(1);
    // Returned as a Ref and not as a bare pointer: entering another scene destroys the button, and
    // the tests then ask the Ref whether it is still there. at(0) throws if the row built no
    // button.
    return engine::Ref<BottomGameItemClick>(Buttons().at(0));
  }
  bool Tap(const engine::Ref<BottomGameItemClick>& button) {
    // Taps through the UI path, so the list panel has to be open.
    return engine::UiDriver::Tap("Hall/UIBottomGameList/Scroll/Content/" + button->Object().Name());
  }

  // kVersion is the file that decides whether the pack is current and is written last. kScene is
  // the large part that the tests slow down or cut.
  static constexpr const char* kPack = "BottomGame/GameSceneAsset/Game201";
  static constexpr const char* kVersion = "BottomGame/GameSceneAsset/Game201/HotfixMain.lua.txt";
  static constexpr const char* kScene = "BottomGame/GameSceneAsset/Game201/game201scene.respak";

  testsupport::PackServer packs;
  engine::SceneObject* contentObj = nullptr;
};

TEST_F(VariantList, RowsBecomeButtonsInTheirOrderWithThePicturesTheBundleHas) {
  WritePictures({201, 202});
  auto* list = StartedList();
  ASSERT_TRUE(list->assetBundle) << "the bundle is opened at start";
  // The list and the cache hold the same bundle, not two openings of one file.
  EXPECT_EQ(bingo::ABManager::GetABWithABName(bingo::ABName::Hall_BottomGame), list->assetBundle);
  Row unknownPicture = VariantRow(203);
  // 202 stands before 201 to show that the order of the rows counts, not the ids. 203 has a valid
  // row but no picture in the bundle, which is logged and does not stop the build.
  list->CreateActiveBtns(std::vector<Row>{VariantRow(202), VariantRow(201), unknownPicture});
  ASSERT_EQ(Ids(), (std::vector<int>{202, 201, 203}));
  const auto buttons = Buttons();
  EXPECT_EQ(buttons[1]->RootAssetName, "Game201");
  EXPECT_EQ(buttons[1]->SceneAssetName, "game201scene.respak");
  EXPECT_EQ(buttons[1]->SceneName, "Game201Scene");
  auto picture = [](BottomGameItemClick* b) { return b->Object().Get<engine::Image>()->GetSprite(); };
  ASSERT_TRUE(picture(buttons[0]));
  EXPECT_EQ(picture(buttons[0])->name, "BottomGame202");
  EXPECT_EQ(picture(buttons[1])->name, "BottomGame201");
  EXPECT_FALSE(picture(buttons[2])) << "a missing picture keeps the template's image";
  EXPECT_TRUE(log.Contains("no picture \"BottomGame203\" in the bottom-game bundle for variant row 3"));
  // The progress view stays hidden until a download needs it.
  EXPECT_FALSE(buttons[0]->progressModel->ActiveSelf());

  // The row cache's form: the sample table, in file order.
  auto table = bingo::CsvMgr::GetData("config/BottomGame.csv", "Id,BtnImageName,RootAssetName,SceneAssetName,SceneName\r\n"
                                                               "201,BottomGame201,Game201,game201scene.respak,Game201Scene\r\n"
                                                               "202,BottomGame202,Game202,game202scene.respak,Game202Scene\r\n");
  // A second call adds to the buttons already there: three from the rows above and two from the
  // table make five. A caller who wants a fresh list has to clear the content first.
  list->CreateActiveBtns(table);
  EXPECT_EQ(Ids(), (std::vector<int>{202, 201, 203, 201, 202}));
  EXPECT_EQ(Buttons()[4]->SceneName, "Game202Scene");
  list->CreateActiveBtns(std::vector<Row>{});
  EXPECT_EQ(Buttons().size(), 5u) << "no rows, nothing built";
}

TEST_F(VariantList, ARowThatCannotBeAButtonStopsTheBuildThere) {
  WritePictures({201, 202});
  auto* list = StartedList();
  // spoil() changes a single column of an otherwise good row, so the logged reason can only come
  // from that column.
  struct Case {
    const char* label;
    std::function<void(Row&)> spoil;
    const char* logged;
  };
  // "20x" starts with digits and is still refused, so the whole text must be a number; 99999999999
  // is one, but too large for the id. The two asset names become parts of paths, so anything that
  // could point out of the variant's own folder is refused: "..", a slash, a backslash, an empty
  // name.
  const Case cases[] = {
      {"Id not an integer", [](Row& r) { r["Id"] = "20x"; }, "variant row 2 has an \"Id\" that is not an integer: \"20x\""},
      {"Id empty", [](Row& r) { r["Id"] = ""; }, "variant row 2 has an \"Id\" that is not an integer: \"\""},
      {"Id out of range", [](Row& r) { r["Id"] = "99999999999"; }, "variant row 2 has an \"Id\" that is not an integer"},
      {"no SceneName", [](Row& r) { r.erase("SceneName"); }, "variant row 2 has no column \"SceneName\""},
      {"no BtnImageName", [](Row& r) { r.erase("BtnImageName"); }, "variant row 2 has no column \"BtnImageName\""},
      {"manifest leaves its folder", [](Row& r) { r["RootAssetName"] = "../Game202"; },
       "variant row 2 has an unsafe \"RootAssetName\": \"../Game202\""},
      {"bundle in a subfolder", [](Row& r) { r["SceneAssetName"] = "x/game202scene.respak"; },
       "variant row 2 has an unsafe \"SceneAssetName\": \"x/game202scene.respak\""},
      {"bundle with a backslash", [](Row& r) { r["SceneAssetName"] = "..\\game202scene.respak"; },
       "variant row 2 has an unsafe \"SceneAssetName\""},
      {"empty bundle name", [](Row& r) { r["SceneAssetName"] = ""; }, "variant row 2 has an unsafe \"SceneAssetName\": \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Builds add to what is there, so the button of the case before has to go first. The log is
    // emptied as well, because some of the expected messages are the beginning of others.
    engine::DestroyChildren(contentObj);
    engine::Runtime::RunFrames(1);
    log.Clear();
    Row bad = VariantRow(202);
    c.spoil(bad);
    // The third row is good. That it gets no button shows that a bad row ends the build and is not
    // merely skipped.
    list->CreateActiveBtns(std::vector<Row>{VariantRow(201), bad, VariantRow(202)});
    EXPECT_EQ(Ids(), (std::vector<int>{201})) << "the rows before keep their buttons, the rest get none";
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  }
}

TEST_F(VariantList, BeforeItsBundleTheListBuildsWithTheTemplateImage) {
  auto* list = MakeList();  // no bundle on disk: the load fails
  // No frame has run, so the list has not loaded anything yet and must still build. The message is
  // expected once for the call, not once for each row.
  list->CreateActiveBtns(std::vector<Row>{VariantRow(201), VariantRow(202)});
  EXPECT_EQ(Ids(), (std::vector<int>{201, 202}));
  for (auto* b : Buttons()) EXPECT_FALSE(b->Object().Get<engine::Image>()->GetSprite());
  EXPECT_EQ(log.Count("the bottom-game bundle is not at hand; the buttons keep the template's image"), 1);
  // Now the load is tried and fails. Neither the list nor the cache may keep an entry for it, or a
  // later list would take the failure for a cached bundle.
  engine::Runtime::RunFrames(4);
  EXPECT_FALSE(list->assetBundle);
  EXPECT_FALSE(bingo::ABManager::DicContainsAB(bingo::ABName::Hall_BottomGame));
  EXPECT_TRUE(log.Contains(std::string("ShowBottomGameList: ") + ShowBottomGameList::kBundlePath + " not read"));
}

TEST_F(VariantList, TheBundleLivesWithTheHallAndIsOpenedAgainOnTheNextVisit) {
  WritePictures({201});
  auto* list = StartedList();
  list->CreateActiveBtns(std::vector<Row>{VariantRow(201)});
  // Taken while the bundle is open, to show below that a sprite in use outlives the closing.
  auto taken = Buttons()[0]->Object().Get<engine::Image>()->GetSprite();
  auto first = list->assetBundle;
  ASSERT_TRUE(first && taken);
  // The list's own button swaps the bar for the list panel.
  ASSERT_TRUE(engine::UiDriver::Tap("Hall/UIBottom/GameListBtn"));
  EXPECT_FALSE(list->UIBottom->ActiveSelf());
  EXPECT_TRUE(list->UIBottomGameList->ActiveSelf());

  // Leaving the hall closes the bundle and drops it from the cache; the picture on screen stays.
  ASSERT_TRUE(engine::Scenes::Load("Other"));
  engine::Runtime::RunFrames(1);
  // Both halves matter: a closed bundle left in the cache would be handed to the next list, which
  // could load nothing from it.
  EXPECT_TRUE(first->IsClosed());
  EXPECT_FALSE(bingo::ABManager::DicContainsAB(bingo::ABName::Hall_BottomGame));
  EXPECT_EQ(taken->name, "BottomGame201");
  ASSERT_TRUE(engine::Scenes::Load("1Main"));
  engine::Runtime::RunFrames(1);
  auto* again = StartedList();
  ASSERT_TRUE(again->assetBundle);
  EXPECT_NE(again->assetBundle, first) << "the next hall opens the bundle again";
  EXPECT_FALSE(again->assetBundle->IsClosed());
  // A list that finds the bundle cached takes it as it is.
  auto* second = MakeList();
  // One frame is enough here, where StartedList() runs four: a cached bundle needs no reading.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(second->assetBundle, again->assetBundle);
}

TEST_F(VariantList, AnUnchangedPackEntersTheReadyRoomAtOnce) {
  Serve();
  // The pack as a previous visit left it.
  fs::create_directories(persistent / kPack);
  // The copy includes the version file, so the local one equals the server's and the pack counts
  // as current.
  fs::copy(temp->Path() / "web/bingo/1.0.1/android" / kPack, persistent / kPack, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  auto button = VariantButton(StartedList());
  bool viewShown = false;
  ASSERT_TRUE(Tap(button));
  EXPECT_EQ(Player::gameId, 201);
  EXPECT_EQ(Player::gameSceneName, "Game201Scene");
  ASSERT_TRUE(Pump([&] {
    // Asked on each turn of the wait, since a view that flashed up briefly would be gone by the
    // end. The button is tested first because it goes with the hall.
    if (button && button->progressModel && button->progressModel->ActiveSelf()) viewShown = true;
    return engine::Scenes::CurrentName() == "Ready";
  }));
  EXPECT_FALSE(viewShown);
  EXPECT_EQ(Player::gameSceneABLocalPath, "BottomGame/GameSceneAsset/Game201/game201scene.respak");
  // The list is compared whole, so one more request below the pack's folder would fail the test.
  EXPECT_EQ(packs.Paths(kPack), (std::vector<std::string>{kVersion})) << "nothing but the version file is fetched";
}

TEST_F(VariantList, AChangedPackShowsItsProgressAndEntersWhenComplete_ASecondTapMeanwhileOnlyClicks) {
  Serve();
  auto button = VariantButton(StartedList());
  // The scene bundle comes slowly, so that the player can tap again meanwhile.
  packs.Fault(kScene, devserver::FaultMode::Slow, 0, 150);
  ASSERT_TRUE(Tap(button));
  ASSERT_TRUE(Pump([&] { return button->progressModel->ActiveSelf(); }));
  EXPECT_TRUE(button->IsUpdating());
  // The first tap has set 201. The 7 is a marker: a second tap that did more than click would
  // write 201 over it.
  Player::gameId = 7;
  // Both logs are emptied so that the click and the message found below belong to the second tap.
  engine::Audio::ClearPlayLog();
  log.Clear();
  ASSERT_TRUE(Tap(button));
  EXPECT_EQ(log.Count("variant 201: its pack is still being updated; the tap does nothing more"), 1);
  EXPECT_EQ(Player::gameId, 7) << "the second tap only clicks";
  EXPECT_FALSE(engine::Audio::PlayLog().empty()) << "the click is played";
  std::vector<std::string> texts;
  ASSERT_TRUE(Pump([&] {
    if (button) {
      // Each new text is kept once. The button is tested before it is read, because the "Ready"
      // scene takes it away during the wait.
      const std::string t = button->progressText->GetText();
      if (texts.empty() || texts.back() != t) texts.push_back(t);
    }
    return engine::Scenes::CurrentName() == "Ready";
  }));
  EXPECT_EQ(Requests(kVersion), 1) << "one check only";
  EXPECT_EQ(Requests(kScene), 1) << "one download only";
  ASSERT_FALSE(texts.empty());
  // The view showed the download on its way (the last text, 100%, goes with the hall in its frame).
  for (const auto& t : texts) EXPECT_TRUE(t.ends_with("%")) << t;
  // At least one text between the two ends must have been seen; a view that jumped from nothing to
  // complete would show no progress.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t != "0%" && t != "100.0%"; }));
  // Read as raw bytes, because the version check depends on the local file being identical to the
  // server's.
  EXPECT_EQ(packs.tree->Read(kVersion), [&] {
    std::ifstream in(persistent / kVersion, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }()) << "the version file is committed before the ready room";
  EXPECT_TRUE(fs::exists(persistent / kScene));
  EXPECT_EQ(Player::gameSceneABLocalPath, "BottomGame/GameSceneAsset/Game201/game201scene.respak");
}

TEST_F(VariantList, AFailedDownloadShowsTheFailureHidesTheViewAndTheNextTapDownloadsAgain) {
  Serve();
  auto button = VariantButton(StartedList());
  // Every attempt is cut short: the update path gives up after its third.
  packs.Fault(kScene, devserver::FaultMode::Cut, 0, 10);
  ASSERT_TRUE(Tap(button));
  ASSERT_TRUE(Pump([&] { return !button->IsUpdating(); }));
  // Three requests for one tap: the retries happen inside the update, and the button reports
  // failure only after the last.
  EXPECT_EQ(Requests(kScene), 3);
  EXPECT_EQ(button->progressText->GetText(), "Downloading Failed");
  // Just over the two seconds for which the failure text stays up.
  engine::Runtime::RunFor(2.1);
  EXPECT_FALSE(button->progressModel->ActiveSelf()) << "hidden 2 s after the failure";
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  // The missing version file is what makes the next tap treat the pack as changed. Had it been
  // written before the scene bundle was complete, a broken pack would pass for a current one.
  EXPECT_FALSE(fs::exists(persistent / kVersion)) << "nothing committed";

  packs.server->ClearFaults();
  ASSERT_TRUE(Tap(button));
  ASSERT_TRUE(Pump([&] { return engine::Scenes::CurrentName() == "Ready"; }));
  // The requests are counted from the start of the test: three that failed and the one that now
  // succeeds.
  EXPECT_EQ(Requests(kScene), 4);
  EXPECT_TRUE(fs::exists(persistent / kVersion));
}

TEST_F(VariantList, ACompletionAfterThePlayerLeftTheHallEntersNothing) {
  Serve();
  // The retry runs on the root's GameManager, which outlives the hall. That lets the pack finish
  // after its button is gone.
  bingo::ResourceLinks::retryOwner = root->Get<bingo::GameManager>();
  auto button = VariantButton(StartedList());
  // The first attempt fails, the retry on the root object comes slowly.
  packs.Fault(kScene, devserver::FaultMode::Cut, 1, 10);
  packs.Fault("BottomGame/GameSceneAsset/Game201/Game201", devserver::FaultMode::Slow, 0, 300);
  ASSERT_TRUE(Tap(button));
  // Leaving waits for this log line, so the change of scene falls in the middle of the update and
  // not before or after it.
  ASSERT_TRUE(Pump([&] { return log.Contains("/BottomGame/GameSceneAsset/Game201/Game201 attempt 1"); }));
  ASSERT_TRUE(engine::Scenes::Load("Other"));
  engine::Runtime::RunFrames(1);
  ASSERT_FALSE(button) << "the button went with the hall";
  // The completion finds no button and says so. The pack is still committed, so the next visit
  // need not download it again.
  ASSERT_TRUE(Pump([&] { return log.Contains("variant 201: the pack is committed; its button is gone, nothing is entered"); }));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Other");
  EXPECT_EQ(Player::gameSceneABLocalPath, "");
  EXPECT_TRUE(fs::exists(persistent / kVersion)) << "the pack itself is kept";

  // A button still alive acts only while the player is in the hall.
  ASSERT_TRUE(engine::Scenes::Load("1Main"));
  engine::Runtime::RunFrames(1);
  auto alive = VariantButton(StartedList());
  Player::currentScene = PlayerCurrentScene::PlayerAtGameScene;
  // Called directly to reach the other guard: here the button exists, but the player's scene is no
  // longer the hall. The scene and the local bundle path must both stay as they were.
  alive->DownLoadEnd();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  EXPECT_EQ(Player::gameSceneABLocalPath, "");
  EXPECT_TRUE(log.Contains("variant 201: the pack is current, but the player is no longer in the hall; nothing is entered"));
}

TEST_F(VariantList, ATapOnAButtonWithUnsafePackNamesStartsNothing) {
  Serve();
  auto button = VariantButton(StartedList());
  // A script or a template may set the names after the list checked them.
  button->SceneAssetName = "../../prefs.sqlite";
  Player::gameId = 7;
  // Earlier requests are dropped, so the empty list at the end speaks for this tap alone.
  packs.server->ClearRequests();
  ASSERT_TRUE(Tap(button));
  engine::Runtime::RunFrames(10);
  EXPECT_TRUE(log.Contains("variant 201: refused pack names \"Game201\", \"../../prefs.sqlite\""));
  // The marker is untouched, so the names are checked before the tap writes anything to Player.
  EXPECT_EQ(Player::gameId, 7);
  EXPECT_FALSE(button->IsUpdating());
  EXPECT_TRUE(packs.Paths(kPack).empty());
}

TEST_F(VariantList, ScriptsHandTheListTheirRowsAndReadTheSystemPlayRows) {
  WritePictures({202});
  StartedList();
  fs::create_directories(persistent / "config");
  fs::copy_file(fs::path(BINGO_SOURCE_DIR) / "content/tables/SystenPlay.csv", persistent / "config/SystenPlay.csv");
  auto* loader = engine::SceneObject::Create("SystemPlay")->Add<bingo::ShowSystemPlayUI>();
  // The script below reads the rows at once and does not wait, so they have to be there first.
  ASSERT_TRUE(Pump([&] { return !loader->systemplayTable->empty(); }, 10));
  auto& env = bingo::ScriptEnv::Shared();
  // The rows reach the list as plain Lua tables with string values and go through the same checks
  // as rows from C++. The third has "x" as its Id, so the good fourth row, 203, gets no button
  // either. systemplayTable is indexed from 0 here: [1] is the second row, the scratch ticket.
  auto r = env.DoString(R"(
    local list = SceneObject.Find("Hall/UIBottom/GameListBtn"):Get("ShowBottomGameList")
    hadBundle = list.assetBundle ~= nil
    list:CreateActiveBtns({
      {Id = "202", BtnImageName = "BottomGame202", RootAssetName = "Game202",
       SceneAssetName = "game202scene.respak", SceneName = "Game202Scene"},
      {Id = "201", BtnImageName = "BottomGame201", RootAssetName = "Game201",
       SceneAssetName = "game201scene.respak", SceneName = "Game201Scene"},
      {Id = "x", BtnImageName = "", RootAssetName = "", SceneAssetName = "", SceneName = ""},
      {Id = "203", BtnImageName = "BottomGame203", RootAssetName = "Game203",
       SceneAssetName = "game203scene.respak", SceneName = "Game203Scene"},
    })
    local loader = SceneObject.Find("SystemPlay"):Get("ShowSystemPlayUI")
    rows = loader.systemplayTable.Count
    second = loader.systemplayTable[1]["ShowPrefab"]
    same = loader.Instance == loader
  )", "variants", "variants: ");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(Ids(), (std::vector<int>{202, 201})) << "the bad third row stops the build";
  EXPECT_EQ(Buttons()[0]->Object().Get<engine::Image>()->GetSprite()->name, "BottomGame202");
  // luaL_tolstring turns booleans and numbers into text and pushes that text above the value,
  // hence the two pops. The text is copied into `out` before them, because Lua guarantees the
  // pointer only while the string is on the stack.
  auto eval = [&](const char* name) {
    lua_getglobal(env.L(), name);
    std::string out = luaL_tolstring(env.L(), -1, nullptr);
    lua_pop(env.L(), 2);
    return out;
  };
  EXPECT_EQ(eval("hadBundle"), "true");
  EXPECT_EQ(eval("rows"), "2");
  EXPECT_EQ(eval("second"), "UIScratchTicket");
  EXPECT_EQ(eval("same"), "true");
}

}  // namespace
