// What the room and start-up rely on of the resources and scripting layers, one case per service,
// each called from C++ the way its callers call it: the script environment and its loader, the
// started-on-demand component, the packet functions and the scene jumps, the download queue's restart
// flag, the activity updater's instance, the bundle cache and asset getters, the bundle downloader,
// and the three single operations.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/CheckActiveManager.h"
#include "resources/DownLoadManager.h"
#include "resources/GoToGoogleUpdate.h"
#include "resources/LoadAssetBundle2.h"
#include "script_api/LuaCallVelk.h"
#include "script_api/ScriptApiWorld.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "support/BundleBuilder.h"
#include "support/DevServerFixture.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
namespace fs = std::filesystem;

// Exercises the services against the shared world, with the hall server started only by the cases
// that call ConnectLobby. Results are observed where a caller would meet them: Lua globals,
// packets the server counted, local events in `heard`, cached bundles, files on disk and the
// addresses the device was asked to open. Several services keep static state, so the teardown
// resets what the cases changed before it hands over to the base class.
class ServiceContracts : public scriptapitest::ScriptApiWorld {
 protected:
  void TearDown() override {
    engine::Runtime::Reset();  // the hall connection's thread stops before the server goes
    // Cases that never connected have a null pointer here, and the reset then does nothing.
    server.reset();
    // The single operations case widens the screen; later cases get the usual size back.
    engine::Device::SetScreenSize(1920, 1080);
    LoadAssetBundle2::ResetForTests();
    ScriptApiWorld::TearDown();
  }

  void ConnectLobby() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby->ConnectServer("127.0.0.1", server->Port());
    // Connecting takes some frames, so the helper pumps until the flag is set; only then can a
    // case send packets.
    ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  }

  // Returns the steps a script noted in its `trace` global, in order, or an empty list if no
  // script has set it.
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    lua_State* L = ScriptEnv::Shared().L();
    lua_getglobal(L, "trace");
    if (lua_istable(L, -1)) {
      const auto n = lua_rawlen(L, -1);
      for (lua_Integer i = 1; i <= static_cast<lua_Integer>(n); ++i) {
        lua_rawgeti(L, -1, i);
        // The string is copied before the pop, because Lua's pointer is only good while the value
        // is on the stack. Entries must be strings or numbers, since lua_tostring gives null for
        // other types.
        out.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
    return out;
  }

  std::unique_ptr<devserver::HallServer> server;
};

TEST_F(ServiceContracts, TheEnvironmentLoadsScrambledModulesFromThePersistentFolder) {
  // The root object came up in the world and ran Init once.
  EXPECT_TRUE(GameManager::bInit);
  // Both files are listed and signed alike, so the only thing that can make the second one fail to
  // load is that it is not scrambled.
  Plant("LuaScript/contract/Shared.lua.txt", "return { answer = 42 }", true);
  Plant("LuaScript/contract/Plain.lua.txt", "return { answer = 1 }", false);
  Trust();
  // pcall turns a failed require into false, so one chunk can try all three modules. Only its
  // first result is kept; the error text is dropped.
  Run(R"(
    answer = require("LuaScript/contract/Shared").answer
    plainLoads = pcall(require, "LuaScript/contract/Plain")
    missingLoads = pcall(require, "LuaScript/contract/Missing")
  )");
  EXPECT_EQ(Global<int>("answer"), 42);
  EXPECT_FALSE(Global<bool>("plainLoads")) << "a file stored unscrambled is no script";
  EXPECT_FALSE(Global<bool>("missingLoads"));
  // The expected log text is Chinese for "file not found".
  EXPECT_TRUE(log.Contains("文件未找到"));
}

TEST_F(ServiceContracts, AComponentStartedOnDemandRunsItsScriptAndTakesItsCommands) {
  // `trace` is kept if it already exists, while `frames` starts at 0 with every load. Each
  // callback adds its own name, so the list shows the order of the calls as well as their number.
  Plant("LuaScript/contract/Component.lua.txt", R"(
    -- The component's own globals stay in its environment; the test reads the shared ones.
    local shared = _G
    shared.trace = shared.trace or {}
    shared.frames = 0
    function awake() table.insert(shared.trace, "awake") end
    function start() table.insert(shared.trace, "start") end
    function update() shared.frames = shared.frames + 1 end
    function onmessage(pack) table.insert(shared.trace, "message " .. pack.mid) end
    function ondestroy() table.insert(shared.trace, "ondestroy") end
  )", true);
  Trust();
  auto* host = engine::SceneObject::Create("Host");
  // 1022 is the packet command the component subscribes to, which is why the handler count goes
  // from 0 to 1 and must be 0 again after the destruction.
  LuaCallVelk::AddLuaBehaviourCustomStart(host, "LuaScript/contract/Component", {1022});
  EXPECT_EQ(Trace(), (std::vector<std::string>{"awake", "start"})) << "both ran inside the call";
  ASSERT_EQ(host->GetAll<LuaBehaviourCustomStart>().size(), 1u);
  EXPECT_EQ(NetEventHandler::HandlerCount(1022), 1u);
  engine::Runtime::RunFrames(3);
  // Three frames, but two updates are enough, so the test does not depend on whether the first
  // frame already counts.
  EXPECT_GE(Global<int>("frames"), 2);
  Dispatch(LuaCallVelk::LuaNewPackage(1022));
  engine::Destroy(host);
  // The destruction is checked only after this frame, when both the ondestroy call and the removal
  // of the handler must have happened.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"awake", "start", "message 1022", "ondestroy"}));
  EXPECT_EQ(NetEventHandler::HandlerCount(1022), 0u);
}

TEST_F(ServiceContracts, PacketsGoToTheHallServerOrComeBackAsLocalEventsInALaterFrame) {
  ConnectLobby();
  auto refresh = LuaCallVelk::LuaNewPackage(502);
  EXPECT_EQ(refresh->mid, 502);
  // The first argument selects the route. The silent type goes first, so a packet wrongly sent for
  // it would reach the server ahead of the real one and raise the count to 2.
  LuaCallVelk::LuaSendPackage(0, refresh);
  LuaCallVelk::LuaSendPackage(1, refresh);
  ASSERT_TRUE(server->WaitForReceived(502, 1, std::chrono::seconds(2)));
  // The one sent after type 0 arrived alone: nothing went before it.
  EXPECT_EQ(server->CountReceived(502), 1u) << "type 0 sends nothing";

  Listen(1019);
  LuaCallVelk::LuaPushLocalMessage(0, LuaCallVelk::LuaNewPackage(1019));
  LuaCallVelk::LuaPushLocalMessage(1, LuaCallVelk::LuaNewPackage(1019));
  EXPECT_TRUE(heard.empty()) << "not during the call";
  // Two messages were pushed and one is expected, so one of the two types must deliver nothing.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ServiceContracts, TheSceneJumpsGoToTheReadyRoomAndBackToTheHall) {
  ConnectLobby();
  // The jump starts from the hall, so the player's place is set by hand; this case never went
  // through the hall scene.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  LuaCallVelk::AddEnterTheGame(1);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
  EXPECT_EQ(Player::gameSceneABLocalPath, "Game/Game1/Game1Scene/game1scene.respak");
  EXPECT_EQ(Player::gameSceneName, "Game1");

  // The room's bundles are cached under the level and closed by each jump.
  ASSERT_TRUE(ABManager::GetGameResABWithLocalPath(1, "Game/Game1/Game1Res/game1res.respak"));
  // The same lookup that succeeded just above must fail after this jump, which shows that the
  // level's cached bundles were dropped on the way to the hall.
  LuaCallVelk::LoadHallScene();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  EXPECT_FALSE(ABManager::GetGameResABWithLocalPath(1, "Game/Game1/Game1Res/game1res.respak"));
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetUserInfo), 1, std::chrono::seconds(2)));

  LuaCallVelk::LoadReadyScene();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
  // The awaited number is a running total, so 2 here asks for one more user info request than the
  // return to the hall needed.
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetUserInfo), 2, std::chrono::seconds(2)));
}

TEST_F(ServiceContracts, TheReadyRoomClearsTheDownloadQueuesRestartFlag) {
  // Set to true first, so that the false below can only come from entering the room and not from
  // the default value.
  DownLoadManager::isRestartDownload = true;
  ASSERT_TRUE(EnterReady());
  EXPECT_FALSE(DownLoadManager::isRestartDownload);
}

TEST_F(ServiceContracts, TheActivityUpdaterIsOneInstanceThatOutlivesSceneChanges) {
  // The root object's updater is looked up only after a frame has run.
  engine::Runtime::RunFrames(1);
  CheckActiveManager* first = CheckActiveManager::Instance.Get();
  ASSERT_TRUE(first) << "the root object keeps one";
  auto* second = engine::SceneObject::Create("SecondUpdater");
  second->Add<CheckActiveManager>();
  engine::Runtime::RunFrames(1);
  // The newcomer gives way: the instance is still the first one, and the second object is gone
  // after a single frame.
  EXPECT_EQ(CheckActiveManager::Instance.Get(), first);
  EXPECT_EQ(engine::SceneObject::FindGlobal("SecondUpdater", true), nullptr);
  ASSERT_TRUE(EnterReady());
  // Comparing the pointer, and not just testing for one, rules out that the scene change destroyed
  // the updater and made a new one.
  EXPECT_EQ(CheckActiveManager::Instance.Get(), first);
}

TEST_F(ServiceContracts, TheBundleCacheKeepsFixedSharedAndLevelBundlesApart) {
  // A bundle name, the number it must have and the path that leads to it.
  struct Fixed {
    ABName name;
    int value;
    const char* path;
  };
  for (const Fixed& f : std::vector<Fixed>{{ABName::None, 0, "Common/Other/other.respak"},
                                           {ABName::Hall_PlayMainLine, 1, "PlayMainline/playmainline.respak"},
                                           {ABName::Hall_Map, 2, "Common/Map/map.respak"},
                                           {ABName::Icon, 5, "Common/Icon/icon.respak"},
                                           {ABName::Item, 6, "Common/Item/item.respak"},
                                           {ABName::HeadKuang, 10, "Common/HeadImage/headimage.respak"},
                                           {ABName::UINextVersion, 21, "UI/UINextVersion/uinextversion.respak"}}) {
    SCOPED_TRACE(f.path);
    // The numbers are pinned along with the paths. An enumerator inserted before Item, for
    // instance, would move it from 6 to 7 and fail here.
    EXPECT_EQ(static_cast<int>(f.name), f.value);
    EXPECT_EQ(ABManager::GetABNameFromABPath(f.path), f.name);
  }

  // The same file is opened twice so that the check below can tell whether the second save
  // replaced the first.
  auto iconA = engine::Bundle::Open(persistent / "Common/Icon/icon.respak");
  auto iconB = engine::Bundle::Open(persistent / "Common/Icon/icon.respak");
  ABManager::SaveAB(ABName::Icon, iconA);
  ABManager::SaveAB(ABName::Icon, iconB);
  EXPECT_EQ(ABManager::GetABWithABName(ABName::Icon), iconA) << "the first one stays";
  ABManager::SaveGameResABWithLocalPath(3, "Common/Item/item.respak", engine::Bundle::Open(persistent / "Common/Item/item.respak"));
  EXPECT_TRUE(ABManager::GetABWithABName(ABName::Item)) << "a fixed path goes to its slot, not under the level";
  EXPECT_FALSE(ABManager::GetGameResABWithLocalPath(3, "Common/Item/item.respak"));

  // Through the getters: the level's bundle under game 0 = the current game, held until it is dropped.
  Player::gameId = 1;
  // Game 0 stands for Player::gameId, here 1, so the bundle this call loads is found under level 1
  // two lines further down.
  auto music = LuaCallVelk::GetAssetFromAB("Game/Game1/Game1Res/game1res.respak", "Game1_bg_music", engine::AssetKind::Audio, 0, false);
  ASSERT_TRUE(music);
  auto levelBundle = ABManager::GetGameResABWithLocalPath(1, "Game/Game1/Game1Res/game1res.respak");
  ASSERT_TRUE(levelBundle);
  // The level's bundle is already cached by now, so this call must leave nothing in the add-more
  // dictionary, even with its last argument true.
  EXPECT_TRUE(LuaCallVelk::GetAssetFromAB("Game/Game1/Game1Res/game1res.respak", "Game1_bg", engine::AssetKind::Sprite, 0, true));
  EXPECT_FALSE(ABManager::GetABFromAddMoreDic("Game/Game1/Game1Res/game1res.respak")) << "found in the cache, not read again";
  // The test still holds its own pointers to the bundle and the music, so it can ask after the
  // drop whether the bundle was closed and whether the asset can still be read.
  ABManager::DestoryGameResABWithGameId(1);
  EXPECT_TRUE(levelBundle->IsClosed());
  EXPECT_EQ(music->name, "Game1_bg_music") << "what was taken stays alive";
  // A bundle that does not exist gives an empty result, which the caller has to check.
  EXPECT_FALSE(LuaCallVelk::GetAssetFromAB("Game/Game1/Nothing/nothing.respak", "x", engine::AssetKind::Sprite, 0, false));

  EXPECT_TRUE(LuaCallVelk::GetItemImage("2001_0"));
  EXPECT_TRUE(LuaCallVelk::GetIconImage("4001"));
  EXPECT_TRUE(LuaCallVelk::GetHeadKuangImage("HeadKuang_1"));
  // No such picture exists, so the getter returns nothing, but the bundle it looked in must stay
  // cached for the next request.
  EXPECT_FALSE(LuaCallVelk::GetHeadKuangImage("HeadKuang_99"));
  EXPECT_TRUE(ABManager::DicContainsAB(ABName::HeadKuang)) << "a missing picture keeps the bundle cached";
}

TEST_F(ServiceContracts, TheBundleDownloaderFetchesABundleWithItsDependenciesIntoTheGivenFolder) {
  const fs::path served = persistent.parent_path() / "served";
  const fs::path folder = served / "Common/Pet_9";
  fs::create_directories(folder);
  testsupport::BundleBuilder("shared").AddText("t", "shared").WriteTo(folder / "shared.respak");
  testsupport::BundleBuilder("pet_9").AddDependency("shared.respak").AddText("t", "pet").WriteTo(folder / "pet_9.respak");
  // Written last, because the manifest describes the bundles already in the folder. It takes the
  // folder's name, so `Pet_9` is among the files expected at the end.
  ASSERT_TRUE(engine::ManifestWriter::WriteForFolder(folder));
  testsupport::HttpServer http(served);
  auto* owner = engine::SceneObject::Create("Owner");
  // The download is a routine and needs a behaviour on a live object to run it; a plain one is
  // enough.
  auto* host = owner->Add<engine::Behaviour>();
  // A counter and not a flag, so that a completion reported twice is noticed.
  int over = 0;
  std::vector<float> percents;
  const fs::path save = persistent / "Common/Pet_9";
  host->StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      http.Url("/Common/Pet_9"), "Pet_9", "pet_9.respak", save.string(), [&] { ++over; },
      [&](float percent, bool error, const std::string&) {
        // Progress reported with an error is left out, so the last value in the list belongs to a
        // step that succeeded.
        if (!error) percents.push_back(percent);
      },
      0));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return over > 0; }, std::chrono::seconds(10)));
  // The pump stops at the first completion; these extra frames give a second one the time to show
  // up.
  engine::Runtime::RunFrames(10);
  EXPECT_EQ(over, 1);
  ASSERT_FALSE(percents.empty());
  // Progress runs up to 100, not to 1.
  EXPECT_FLOAT_EQ(percents.back(), 100.0f);
  // Only pet_9.respak was asked for. The shared bundle has to come along as its dependency, and
  // the manifest is saved beside them.
  for (const char* name : {"shared.respak", "pet_9.respak", "Pet_9"}) EXPECT_TRUE(fs::exists(save / name)) << name;
}

TEST_F(ServiceContracts, TheSingleOperationsTestTheScreenDeleteNoticePicturesAndOpenTheStore) {
  // 2160 by 1080 is a ratio of 2.0, against about 1.78 for the 1920 by 1080 that the teardown
  // restores.
  engine::Device::SetScreenSize(2160, 1080);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(LuaCallVelk::CheckIsLiuHai());

  // The notice pictures go from the index up to the first one that is missing.
  for (int n : {2, 3, 5}) std::ofstream(GameManager::GetLocalImagePath("a00" + std::to_string(n) + ".jpg")) << "jpg";
  // Starting at 2, it deletes a002 and a003 and stops at a004, which was never written, so a005
  // stays.
  GameManager::Instance->DeleteLocalNextVersionImage(2);
  EXPECT_FALSE(fs::exists(GameManager::GetLocalImagePath("a002.jpg")));
  EXPECT_FALSE(fs::exists(GameManager::GetLocalImagePath("a003.jpg")));
  EXPECT_TRUE(fs::exists(GameManager::GetLocalImagePath("a005.jpg")));

  auto* canvas = MakeCanvas("StoreCanvas");
  engine::Button* sure = MakeButton("Sure", canvas, {0, 0}, {200, 80});
  // The window's button is set on the template, before the component first runs.
  auto* window = engine::SceneObject::Create("StoreWindow", canvas, true);
  // The window is inactive while the component is added; otherwise the component could run before
  // it has its button.
  window->SetActive(false);
  window->Add<GoToGoogleUpdate>()->sureBtn = sure;
  window->SetActive(true);
  // The component first runs in these frames, so the tap has to come after them.
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(engine::UiDriver::Tap("StoreCanvas/Sure"));
  const auto opened = engine::Device::OpenedUrls();
  ASSERT_FALSE(opened.empty());
  // Only the last opened address is compared, so earlier ones do not matter. The expected one is
  // built from the device's own application identifier.
  EXPECT_EQ(opened.back(), "market://details?id=" + engine::Device::ApplicationIdentifier());
}

}  // namespace
