// The scripts' view of the ready room, in real Lua on the shared environment: the round clock's
// readers fed from a script's own handlers, its fields and operations, the room's LuaCallVelk reads
// and the entry into a level's room, and the root object's game-1 loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "room/CountDownToBegain.h"
#include "room/RoomPackets.h"
#include "scripting/ScriptEnv.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;

class RoomBindings : public testsupport::RoomWorld {
 protected:
  void TearDown() override {
    // The script handlers hold functions of the environment the world resets.
    NetEventHandler::ResetForTests();
    RoomWorld::TearDown();
  }

  void Run(const std::string& lua) {
    auto result = ScriptEnv::Shared().DoString(lua, "room-test", "room-test: ");
    ASSERT_TRUE(result) << result.error;
  }

  template <class T>
  T Global(const char* name) {
    lua_State* L = ScriptEnv::Shared().L();
    lua_getglobal(L, name);
    T value{};
    if (Conv<T>::Is(L, -1))
      value = Conv<T>::Get(L, -1);
    else
      ADD_FAILURE() << name << " is " << bridge::TypeNameAt(L, -1);
    lua_pop(L, 1);
    return value;
  }
};

TEST_F(RoomBindings, AScriptHandsTheRoomMessagesToTheRoundClock) {
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  Run(R"(
    clock = SceneObject.Find("Canvas/RoundClock"):Get("CountDownToBegain")
    NetEventHandler.AddNetEvent(501, function(pack) clock:Command_RoomReq(pack) end)
    NetEventHandler.AddNetEvent(511, function(pack) clock:ReconnectToGetInfoRet(pack) end)
    NetEventHandler.AddNetEvent(504, function(pack) clock:StartNewRoundOfGames(pack) end)
  )");
  roomtest::RoomRecord record;
  record.countDown = 25;
  record.players = {{1, "Ann", "", 3}};
  Dispatch(roomtest::Record501(record));
  Run(R"(
    waitLeft = clock.totalTimeToBegain
    status = LuaCallVelk.GetGameStatu()
    users = GameManager.Instance.userListArr.Count
    left = clock.leftText1.text
  )");
  EXPECT_EQ(Global<int>("waitLeft"), 25);
  EXPECT_EQ(Global<int>("status"), 0);
  EXPECT_EQ(Global<int>("users"), 1);
  EXPECT_EQ(Global<std::string>("left"), "Round Starts in");

  Dispatch(roomtest::Reconnect511(0, 1, 57000, {3, 9, 27}));
  Run(R"(
    status = LuaCallVelk.GetGameStatu()
    started = LuaCallVelk.GetGameHasStartTime()
    balls = LuaCallVelk.GetAllBalls()
    count, second = balls.Count, balls[1]
    due = clock:getCurrentBallNum()
  )");
  EXPECT_EQ(Global<int>("status"), 1);
  EXPECT_EQ(Global<double>("started"), 12.0);
  EXPECT_EQ(Global<int>("count"), 3);
  EXPECT_EQ(Global<int>("second"), 9);
  EXPECT_EQ(Global<int>("due"), 2);
  // The list is the root object's own.
  GameManager::Instance->ballArr.push_back(81);
  Run("count = balls.Count");
  EXPECT_EQ(Global<int>("count"), 4);

  Dispatch(roomtest::NewRound504());
  Run(R"(
    status = LuaCallVelk.GetGameStatu()
    waitLeft = clock.totalTimeToBegain
    seconds = clock:GetSecondsFromCompareTime(DateTime(2024, 5, 1, 10, 0, 0), DateTime(2024, 5, 1, 10, 0, 7))
    clock.totalTimeToBegain = 3
    clock:ShowReadyAnimation()
    shown = clock.readyGoObj.ActiveSelf
  )");
  EXPECT_EQ(Global<int>("status"), 0);
  EXPECT_EQ(Global<int>("waitLeft"), 45);
  EXPECT_EQ(Global<int>("seconds"), 7);
  EXPECT_EQ(clock->totalTimeToBegain, 3);
  EXPECT_TRUE(Global<bool>("shown"));

  // A nil packet is the script's error, not the client's.
  Run("ok, err = pcall(function() clock:Command_RoomReq(nil) end)");
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("the packet is nil"), std::string::npos);
}

TEST_F(RoomBindings, TheRoomsLuaCallVelkOperationsAndTheLoaders) {
  Player::userChooseCardNum = -1;
  Run("cards = LuaCallVelk.GetUserChooseCardNum()");
  EXPECT_EQ(Global<int>("cards"), 0);
  Player::userChooseCardNum = 4;
  Run("cards = LuaCallVelk.GetUserChooseCardNum()");
  EXPECT_EQ(Global<int>("cards"), 4);

  // The game-1 loader from the hall keeps the bundle and stays.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  Run("GameManager.Instance:LoadGameScene()");
  for (int i = 0; i < 60 && !GameManager::Instance->GameSceneAB; ++i) engine::Runtime::RunFrames(1);
  EXPECT_TRUE(GameManager::Instance->GameSceneAB);
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);

  // Into level 1's room, then its game scene through the round clock's loader.
  Run("LuaCallVelk.AddEnterTheGame(1)");
  engine::Runtime::RunFrames(2);
  ASSERT_EQ(engine::Scenes::CurrentName(), "Ready");
  EXPECT_EQ(Player::gameSceneName, "Game1");
  Run(R"(SceneObject.Find("Canvas/RoundClock"):Get("CountDownToBegain"):LoadScene())");
  for (int i = 0; i < 120 && engine::Scenes::CurrentName() != "Game1"; ++i) engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Game1");

  // Without a root object the reads answer 0 and nothing.
  auto saved = GameManager::Instance;
  GameManager::Instance = nullptr;
  Run(R"(
    status = LuaCallVelk.GetGameStatu()
    started = LuaCallVelk.GetGameHasStartTime()
    noBalls = LuaCallVelk.GetAllBalls() == nil
  )");
  GameManager::Instance = saved;
  EXPECT_EQ(Global<int>("status"), 0);
  EXPECT_EQ(Global<double>("started"), 0.0);
  EXPECT_TRUE(Global<bool>("noBalls"));
}

}  // namespace
