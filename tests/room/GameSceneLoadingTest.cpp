// The two game-scene loaders: the round clock's level loader and the root object's game-1 loader.
// Joining a running round waits 1.5 s; a missing bundle leaves the player in the ready room, ready
// for another try; an entry does the round's bookkeeping and sends the click record.
#include <gtest/gtest.h>

#include <chrono>

#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/BIRecord.h"
#include "network/LuaCallVelkPlayer.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "room/CountDownToBegain.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;

constexpr int32_t kClickRecord = BIRecord::kCommand;
constexpr const char* kScenePath = "Game/Game1/Game1Scene/game1scene.respak";

class GameSceneLoading : public testsupport::RoomWorld {
 protected:
  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    RoomWorld::TearDown();
  }

  void ConnectLobby() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  }

  // From the hall into level 1's ready room, as the level script does.
  CountDownToBegain* EnterLevelOne() {
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    LuaCallVelk::AddEnterTheGame(1);
    engine::Runtime::RunFrames(2);
    return engine::SceneObject::FindFirst<CountDownToBegain>();
  }

  // Runs frames until the scene is current (the background load and the file read take a few).
  bool RunUntilScene(const std::string& name, int frames = 120) {
    for (int i = 0; i < frames && engine::Scenes::CurrentName() != name; ++i) engine::Runtime::RunFrames(1);
    return engine::Scenes::CurrentName() == name;
  }

  void ExpectEnteredGame() {
    EXPECT_TRUE(Player::bingoRankDict.empty());
    EXPECT_FALSE(Player::hasGetSettlement);
    EXPECT_EQ(Player::lastBingoRank, 0);
    EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtGameScene);
  }

  void DirtyRound() {
    Player::bingoRankDict = {{1, 2}};
    Player::hasGetSettlement = true;
    Player::lastBingoRank = 3;
  }

  std::unique_ptr<devserver::HallServer> server;
};

TEST_F(GameSceneLoading, EnteringTheHallsLevelNamesItsSceneAndBundle) {
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  LuaCallVelk::AddEnterTheGame(7);
  engine::Runtime::RunFrames(2);
  EXPECT_NE(engine::Scenes::CurrentName(), "Ready");
  EXPECT_TRUE(Player::gameSceneName.empty());

  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  Player::isFromLoginToHall = true;
  LuaCallVelk::AddEnterTheGame(7);
  EXPECT_EQ(Player::gameSceneName, "Game7");
  EXPECT_EQ(Player::gameSceneABLocalPath, "Game/Game7/Game7Scene/game7scene.respak");
  EXPECT_EQ(Player::gameId, 7);
  EXPECT_FALSE(Player::isFromLoginToHall);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
}

TEST_F(GameSceneLoading, ALateJoinWaitsAndARoundStartDoesNot) {
  engine::Ref<CountDownToBegain> clock = EnterLevelOne();
  ASSERT_TRUE(clock);
  GameManager* gm = GameManager::Instance.Get();

  // The switch destroys the room, so the frames are counted one at a time.
  auto framesUntilPushed = [&] {
    int frames = 0;
    while (clock && !clock->hasPushScene && frames < 200) {
      engine::Runtime::RunFrames(1);
      ++frames;
    }
    EXPECT_TRUE(clock) << "the room went before the bundle read began";
    return frames;
  };
  gm->gameHasStartTime = 3;
  clock->LoadScene();
  const int late = framesUntilPushed();
  EXPECT_GE(late, 45);
  EXPECT_LE(late, 47);
  ASSERT_TRUE(RunUntilScene("Game1"));

  clock = EnterLevelOne();
  ASSERT_TRUE(clock);
  gm->gameHasStartTime = 0;
  clock->LoadScene();
  EXPECT_LE(framesUntilPushed(), 1);
  ASSERT_TRUE(RunUntilScene("Game1"));
}

TEST_F(GameSceneLoading, AMissingSceneBundleLeavesThePlayerInTheRoomAndALaterTryWorks) {
  ConnectLobby();
  CountDownToBegain* clock = EnterLevelOne();
  ASSERT_TRUE(clock);
  RemovePersistentFile(kScenePath);
  DirtyRound();
  Channel(0)->clip = engine::Resources::Load<engine::AudioClip>("Audio/Hall/Hall_music");
  Channel(0)->loop = true;
  Channel(0)->Play();
  clock->LoadScene();
  engine::Runtime::RunFrames(30);
  EXPECT_FALSE(clock->hasPushScene);
  EXPECT_FALSE(clock->sceneAB);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtReadyScene);
  EXPECT_TRUE(Player::hasGetSettlement);
  EXPECT_TRUE(Channel(0)->IsPlaying());
  EXPECT_TRUE(log.Contains("CountDownToBegain.LoadScene"));

  // The bundle is back (downloaded again): the next try goes through, with the bookkeeping and the
  // click record Game_Begin.
  InstallContentBundle("bundles/Game/Game1/Game1Scene/game1scene.respak", kScenePath);
  // A scene bundle the room still held is closed, not left open beside the new one.
  auto earlier = engine::Bundle::Open(persistent / kScenePath);
  ASSERT_TRUE(earlier);
  clock->sceneAB = earlier;
  clock->LoadScene();
  ASSERT_TRUE(RunUntilScene("Game1"));
  EXPECT_TRUE(earlier->IsClosed());
  ExpectEnteredGame();
  EXPECT_FALSE(Channel(0)->IsPlaying());
  ASSERT_TRUE(server->WaitForReceived(kClickRecord, 1, std::chrono::seconds(2)));
  bool gameBegin = false;
  for (const auto& frame : server->Received())
    gameBegin |= frame.command == kClickRecord && frame.body == std::vector<uint8_t>{0, 0, 0, 0};
  EXPECT_TRUE(gameBegin);
  engine::SceneObject* canvas = engine::SceneObject::FindGlobal("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_FALSE(engine::SceneObject::FindFirst<CountDownToBegain>());
}

TEST_F(GameSceneLoading, TheGameOneLoaderSwitchesOnlyFromTheReadyRoom) {
  ConnectLobby();
  GameManager* gm = GameManager::Instance.Get();

  // From the hall: the bundle is loaded and kept, nothing else happens.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  DirtyRound();
  gm->LoadGameScene();
  for (int i = 0; i < 60 && !gm->GameSceneAB; ++i) engine::Runtime::RunFrames(1);
  ASSERT_TRUE(gm->GameSceneAB);
  engine::Runtime::RunFrames(5);
  EXPECT_NE(engine::Scenes::CurrentName(), "Game1");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);
  EXPECT_TRUE(Player::hasGetSettlement);
  EXPECT_FALSE(gm->hasPushGameScene);
  auto fromHall = gm->GameSceneAB;

  // From the ready room: the earlier bundle goes, the new one switches in; the flag stays unset.
  ASSERT_TRUE(EnterLevelOne());
  DirtyRound();
  gm->LoadGameScene();
  EXPECT_TRUE(fromHall->IsClosed());
  ASSERT_TRUE(RunUntilScene("Game1"));
  ExpectEnteredGame();
  EXPECT_FALSE(gm->hasPushGameScene);
  ASSERT_TRUE(gm->GameSceneAB);
  EXPECT_NE(gm->GameSceneAB, fromHall);
  EXPECT_TRUE(server->WaitForReceived(kClickRecord, 1, std::chrono::seconds(2)));

  // Without the bundle the loader clears the flag that the scripts may have set.
  RemovePersistentFile(kScenePath);
  gm->hasPushGameScene = true;
  gm->LoadGameScene();
  engine::Runtime::RunFrames(30);
  EXPECT_FALSE(gm->hasPushGameScene);
  EXPECT_FALSE(gm->GameSceneAB);
}

TEST_F(GameSceneLoading, AScenePathThatLeavesThePersistentFolderIsRefused) {
  CountDownToBegain* clock = EnterLevelOne();
  ASSERT_TRUE(clock);
  Player::gameSceneABLocalPath = "../outside/game1scene.respak";
  clock->LoadScene();
  engine::Runtime::RunFrames(10);
  EXPECT_FALSE(clock->hasPushScene);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
  EXPECT_TRUE(log.Contains("bundle path refused"));
}

}  // namespace
