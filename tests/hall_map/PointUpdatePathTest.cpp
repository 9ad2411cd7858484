// The level point's own update path (reached by scripts) against the development resource server: a
// newer pack replaces only the level's resource folder and ends in the point's DownLoadEnd, a failed
// version fetch lets the level open from what is local, an entry error ends in DownLoadFail 2 s later,
// the script list is fetched last name first, and the scene loads from the local scene bundle.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hall_map/CheckpointClick.h"
#include "network/Player.h"
#include "resources/StagedInstall.h"
#include "scripting/ScriptEnv.h"
#include "support/HallMapWorld.h"
#include "support/PackServer.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using bingo::CheckpointClick;

// Drives one level point, gameId 2, through its update routines against a local pack server, with
// the persistent folder as the device's storage. A test fills packs.tree, calls Publish, sets
// faults and local files, starts a routine and then pumps frames until a visible result appears.
// Starting a routine does not wait for it, so an expectation placed before the pump would see the
// old state.
class PointUpdatePath : public testsupport::HallMapWorld {
 protected:
  void SetUp() override {
    HallMapWorld::SetUp();
    MakeLayers();
    ASSERT_TRUE(LoadMap({testsupport::Regular(2, 2, 1)}));
    auto prefab = engine::Resources::Load<engine::TemplateAsset>("GamePointModel");
    ASSERT_TRUE(prefab);
    engine::SceneObject* object = engine::Clone(prefab, MakeCanvas("Hall"));
    point = object->Get<CheckpointClick>();
    ASSERT_TRUE(point);
    // The point is cloned straight from its template, not placed by a map, so its level, bundle
    // and scene names are filled in here, before the first frame runs.
    point->gameId = 2;
    point->SceneAssetName = "game2scene.respak";
    point->SceneName = "Game2";
    engine::Runtime::RunFrames(1);
    packs.Start(temp->Path() / "web");
    bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
  }
  // The server stops first because its web folder lies under the temporary directory that belongs
  // to the base fixture.
  void TearDown() override {
    packs.Stop();
    HallMapWorld::TearDown();
  }
  // Comes after the tree is filled and before a routine starts. Faults may follow it, as the tests
  // below do.
  void Publish() {
    packs.Point();
    packs.tree->Install(persistent);
  }
  // The path is relative to the persistent folder. Missing parent folders are made first, since an
  // ofstream does not create them and the write would silently do nothing.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((persistent / relative).parent_path());
    std::ofstream(persistent / relative, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, just like an empty one, so tests for absence use
  // fs::exists instead.
  std::string Read(const std::string& relative) {
    std::ifstream in(persistent / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns as soon as the routine is started. Callbacks here capture test locals by reference, so
  // those locals must outlive the pumping.
  void Check(std::function<void()> action) {
    point->StartRoutine(point->CheckGameUpdate(packs.Base() + "/Game/Game2", "HotfixMain.lua.txt",
                                               (persistent / "Game/Game2").string(), "Game2Res", "game2res.respak",
                                               std::move(action)));
  }
  // Gives false once the limit in seconds passes, which lets ASSERT_TRUE end a test whose routine
  // never finishes.
  static bool Pump(const std::function<bool()>& done, int seconds = 20) {
    return testsupport::PumpUntil(done, std::chrono::seconds(seconds));
  }

  testsupport::PackServer packs;
  CheckpointClick* point = nullptr;
};

TEST_F(PointUpdatePath, ANewerPackReplacesOnlyTheResourceFolderAndEndsInThePointsDownLoadEnd) {
  packs.tree->Level(2, "1.0.1", {"game2shared.respak"});
  Publish();
  // Two planted files mark the limits of the replacement: the scene bundle sits in a sibling
  // folder and must survive, while retired.respak sits inside Game2Res, is not in the new pack and
  // must go. No local version file exists yet, so the level counts as out of date.
  Write("Game/Game2/Game2Scene/game2scene.respak", "the scene bundle");
  Write("Game/Game2/Game2Res/retired.respak", "an old bundle");
  int actions = 0;
  Check([&] { ++actions; });
  // Waits on the path that DownLoadEnd sets. The callback stays unused on this route, so waiting
  // for actions to rise would run into the time limit.
  ASSERT_TRUE(Pump([&] { return !bingo::Player::gameSceneABLocalPath.empty(); }, 30));
  EXPECT_EQ(bingo::Player::gameSceneABLocalPath, "Game/Game2/Game2Scene/game2scene.respak");
  EXPECT_EQ(actions, 0) << "the end goes through DownLoadEnd, not the caller's callback";
  EXPECT_TRUE(point->isNeedUpdate);
  EXPECT_TRUE(point->progressModel->ActiveSelf());
  EXPECT_EQ(Read("Game/Game2/Game2Scene/game2scene.respak"), "the scene bundle");
  EXPECT_FALSE(fs::exists(persistent / "Game/Game2/Game2Res/retired.respak")) << "the folder was replaced whole";
  for (const char* file : {"Game/Game2/Game2Res/game2res.respak", "Game/Game2/Game2Res/game2shared.respak",
                           "Game/Game2/Game2Res/Game2Res", "Game/Game2/HotfixMain.lua.txt"})
    EXPECT_EQ(Read(file), packs.tree->Read(file)) << file;
  // Staging may leave an empty root folder behind, but no half-installed pack in it.
  EXPECT_TRUE(!fs::exists(persistent / bingo::StagedInstall::kPackRoot) ||
              fs::is_empty(persistent / bingo::StagedInstall::kPackRoot));

  // Now current: the caller's callback.
  Check([&] { ++actions; });
  // The first run left actions at 0, so reaching 1 shows that this second check took the no-update
  // route.
  ASSERT_TRUE(Pump([&] { return actions == 1; }));
}

TEST_F(PointUpdatePath, AFailedVersionFetchOpensTheLevelFromWhatIsLocal) {
  packs.tree->Level(2, "1.0.1");
  Publish();
  packs.Fault("Game/Game2/HotfixMain.lua.txt", devserver::FaultMode::NotFound);
  int actions = 0;
  Check([&] { ++actions; });
  ASSERT_TRUE(Pump([&] { return actions == 1; }));
  // The test never creates this folder, so its absence shows that the failed fetch wrote nothing
  // before the callback ran.
  EXPECT_FALSE(fs::exists(persistent / "Game/Game2"));
}

TEST_F(PointUpdatePath, AnEntryErrorShowsItsTextAndCallsDownLoadFailTwoSecondsLater) {
  packs.tree->Level(2, "1.0.1");
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Error);
  // Hidden beforehand, so that finding it active later proves DownLoadFail switched it back on.
  point->downLoadBtn->Object().SetActive(false);
  Check({});
  ASSERT_TRUE(Pump([&] { return point->progressText->GetText() == "Downloading Failed"; }, 30));
  // Slightly more than the 2 s delay; stopping at exactly 2 s could fall one frame short.
  engine::Runtime::RunFor(2.1);
  EXPECT_FALSE(point->progressModel->ActiveSelf());
  EXPECT_TRUE(point->downLoadBtn->Object().ActiveSelf());
  EXPECT_FALSE(fs::exists(persistent / "Game/Game2/HotfixMain.lua.txt")) << "nothing committed";
}

TEST_F(PointUpdatePath, TheScriptListIsFetchedLastNameFirstAndTheSceneLoadsFromItsLocalBundle) {
  for (const char* name : {"first", "second", "third"})
    packs.tree->File(std::string("LuaScript/game2/") + name + ".txt", std::string("-- ") + name);
  const std::string version = testsupport::PackTree::VersionText("1.0.1", {"first", "second", "third"});
  packs.tree->File("Game/Game2/HotfixMain.lua.txt", version);
  Publish();
  // DoQuilScripts reads the script names from the local version file, so the same text is needed
  // on disk as well as on the server.
  Write("Game/Game2/HotfixMain.lua.txt", version);
  point->DoQuilScripts((persistent / "Game/Game2").string(), "HotfixMain.lua.txt");
  EXPECT_EQ(point->hotfixList.size(), 3u);
  // Drops earlier requests so that the path list below holds this routine's fetches and nothing
  // else.
  packs.server->ClearRequests();
  point->StartRoutine(point->LoadHotfixLua({}));
  // Both conditions are needed: the counter alone could be 0 before fetching starts, and three
  // requests alone do not mean that the last file has been handled.
  ASSERT_TRUE(Pump([&] { return point->hotfixLenght == 0 && packs.Paths("LuaScript").size() == 3; }));
  EXPECT_EQ(packs.Paths("LuaScript"), (std::vector<std::string>{"LuaScript/game2/third.txt", "LuaScript/game2/second.txt",
                                                                "LuaScript/game2/first.txt"}));
  EXPECT_EQ(Read("LuaScript/game2/second.txt"), "-- second");

  // The scene bundle by its "file://" address; closed at once, the scene still loads.
  testsupport::BundleBuilder scene("game2scene");
  scene.AddScene("Game2", nlohmann::json{{"scene", "Game2"}, {"roots", nlohmann::json::array({{{"name", "Level2Root"}}})}});
  // The file name matches the point's SceneAssetName and the scene inside matches its SceneName,
  // both set in SetUp.
  scene.WriteTo(persistent / "Game/Game2/game2scene.respak");
  point->StartRoutine(point->LoadScene());
  ASSERT_TRUE(Pump([] { return engine::Scenes::CurrentName() == "Game2"; }));
  EXPECT_TRUE(engine::SceneObject::FindGlobal("Level2Root"));
}

TEST_F(PointUpdatePath, AScriptRunsTheCheckWithALuaCallback) {
  packs.tree->Level(2, "1.0.1");
  Publish();
  packs.Fault("Game/Game2/HotfixMain.lua.txt", devserver::FaultMode::NotFound);
  point->Object().SetName("ThePoint");
  // The base address and folder are pasted into single-quoted Lua strings, so neither may contain
  // a quote or a backslash. The closing assert checks that hashing a missing file gives an empty
  // string; if it did not, r.ok would be false.
  auto r = bingo::ScriptEnv::Shared().DoString(
      "done = false\nlocal cc = SceneObject.Find('ThePoint'):Get('CheckpointClick')\n"
      "cc:CheckGameUpdate('" + packs.Base() + "/Game/Game2', 'HotfixMain.lua.txt', '" +
          (persistent / "Game/Game2").string() + "', 'Game2Res', 'game2res.respak', function() done = true end)\n"
          "assert(CheckpointClick.GetFileMD5Hash('/nowhere') == '')",
      "t", "t");
  ASSERT_TRUE(r.ok) << r.error;
  // Polls the Lua global on each pump. The pushed value is popped every time, otherwise the stack
  // would grow for as long as the wait lasts.
  ASSERT_TRUE(Pump([] {
    lua_State* L = bingo::ScriptEnv::Shared().L();
    lua_getglobal(L, "done");
    const bool done = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return done;
  }));
}

}  // namespace
