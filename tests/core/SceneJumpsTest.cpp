// The script API's two scene jumps against the development hall server: each asks for the player's
// info (128 reaches the server), closes the current game's cached bundles and goes to the hall (not
// when already there) or to the ready room; the hall session's dialogs reach them through the hooks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/CoreFixture.h"
#include "core/LuaCallVelkScenes.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Scenes.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "scripting/ScriptEnv.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace {

using namespace std::chrono_literals;
using bingo::ABManager;
using bingo::Player;
using bingo::PlayerCurrentScene;

// The server records commands as plain numbers, so the enumeration value is converted once here.
constexpr int32_t kUserInfoRequest = static_cast<int32_t>(bingo::PackCommand::CS_GetUserInfo);

// A scene without root objects: loading it changes the current scene's name and adds nothing to
// the world.
nlohmann::json EmptyScene(const std::string& name) { return {{"scene", name}, {"roots", nlohmann::json::array()}}; }

class SceneJumps : public testsupport::CoreWorld {
 protected:
  // The order matters: the server must be up before the lobby connects, and the listener must be
  // in place before that too, or the message that the connection is open could be missed. The wait
  // pumps in real time because the connection has its own thread.
  void SetUp() override {
    CoreWorld::SetUp();
    Builtin(testsupport::BundleBuilder("resources")
                .Clip("Audio/Hall/Click_effect", 0.2)
                .AddScene("1Main", EmptyScene("1Main"))
                .AddScene("Ready", EmptyScene("Ready"))
                .AddScene("Game3", EmptyScene("Game3")));
    bingo::RegisterCoreBindings();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    mid = MakeMidCanvas();
    lobby = MakeLobby();
    Listen(static_cast<int32_t>(bingo::PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); })) << "the hall connection opens";
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    CoreWorld::TearDown();
  }

  // Game 3's scene with one of its bundles cached, the pop-up layer showing a window.
  std::shared_ptr<engine::Bundle> InGame() {
    // The bundle is cached under the same number, 3, as the current game. The jumps look for the
    // bundles to close under that number.
    Player::gameId = 3;
    auto path = WriteBundle(testsupport::BundleBuilder("game3").AddText("note", "n"), "game3.respak");
    auto ab = engine::Bundle::Open(path);
    ABManager::SaveGameResABWithLocalPath(3, "Game/Game3/game3.respak", ab);
    engine::SceneObject::Create("Window", mid->blackBg.Get());
    mid->blackBg->SetActive(true);
    // The caller keeps its own pointer, so it can still ask whether the bundle was closed after
    // the cache has dropped it.
    return ab;
  }

  std::unique_ptr<devserver::HallServer> server;
  bingo::MidCanvasControl* mid = nullptr;
  bingo::NetLobby* lobby = nullptr;
};

TEST_F(SceneJumps, EachJumpRefreshesClosesTheGamesBundlesAndLoadsItsScene) {
  struct Case {
    const char* name;
    PlayerCurrentScene from;
    std::function<void()> jump;
    std::string scene;  // the scene after the jump ("" : none loads)
  };
  // The empty name marks the one jump that loads nothing: going to the hall when already there.
  // The ready room is loaded from either place. The hooks and the script must have the same effect
  // as the direct calls.
  const std::vector<Case> cases = {
      {"hall jump from a game", PlayerCurrentScene::PlayerAtGameScene, [] { bingo::LuaCallVelk::LoadHallScene(); },
       "1Main"},
      {"hall jump in the hall", PlayerCurrentScene::PlayerAtHallScene, [] { bingo::LuaCallVelk::LoadHallScene(); }, ""},
      {"ready jump from a game", PlayerCurrentScene::PlayerAtGameScene, [] { bingo::LuaCallVelk::LoadReadyScene(); },
       "Ready"},
      {"ready jump in the hall", PlayerCurrentScene::PlayerAtHallScene, [] { bingo::LuaCallVelk::LoadReadyScene(); },
       "Ready"},
      {"the disconnect dialog's hook", PlayerCurrentScene::PlayerAtGameScene, [] { bingo::UiHooks::LoadHallScene(); },
       "1Main"},
      {"the reconnection dialog's hook", PlayerCurrentScene::PlayerAtGameScene, [] { bingo::UiHooks::LoadReadyScene(); },
       "Ready"},
      {"a script", PlayerCurrentScene::PlayerAtGameScene,
       [] { ASSERT_TRUE(bingo::ScriptEnv::Shared().DoString("LuaCallVelk.LoadHallScene()", "t", "t").ok); }, "1Main"},
  };
  // The server's record is not cleared between cases, so the number it must reach grows by one
  // with each jump.
  size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine::Scenes::Load("Game3"));
    engine::Runtime::RunFrames(1);
    // Set after the load, so that the case decides where the player is. In the two hall cases the
    // engine still shows "Game3", which makes it visible when a jump loads nothing.
    Player::currentScene = c.from;
    auto ab = InGame();
    c.jump();
    // The bundles are closed within the jump, before any frame runs, and also when the player is
    // already in the hall and no scene loads.
    EXPECT_TRUE(ab->IsClosed());
    EXPECT_TRUE(ABManager::gameResDic.find(3) == ABManager::gameResDic.end());
    // The request travels through the connection's thread, so this waits in real time, for up to
    // three seconds.
    ASSERT_TRUE(server->WaitForReceived(kUserInfoRequest, ++requests, 3s)) << "128 reaches the server";
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(engine::Scenes::CurrentName(), c.scene.empty() ? "Game3" : c.scene);
    const bool hallCleared = c.scene == "1Main";
    EXPECT_EQ(mid->blackBg->ActiveSelf(), !hallCleared) << "only the way back to the hall empties the pop-up layer";
    // A jump to the ready room, or one that loads nothing, leaves the window in the layer. It is
    // removed here so that each case starts with one window.
    engine::DestroyChildren(mid->blackBg.Get());
  }
  for (const auto& frame : server->Received()) {
    if (frame.command == kUserInfoRequest) {
      EXPECT_TRUE(frame.body.empty()) << "128 has an empty body";
    }
  }
}

TEST_F(SceneJumps, WithoutAHallConnectionTheRefreshIsSkippedWithOneWarning) {
  // Removing the lobby's object leaves no connection to send through. The frame is needed for the
  // destruction to take effect.
  engine::Destroy(&lobby->Object());
  engine::Runtime::RunFrames(1);
  server->ClearReceived();
  gm->RefreshPlayerInfo();
  EXPECT_EQ(Logged("RefreshPlayerInfo: no hall connection"), 1);
  // A request sent by mistake would need a moment to arrive. Without the pause, a count of zero
  // would prove little.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server->CountReceived(kUserInfoRequest), 0u);
}

}  // namespace
