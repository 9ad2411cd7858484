// The round clock's entry into the ready room and the round start: what a visit resets, the picture
// request reaching the development hall server, the handlers it holds while it lives, the level's
// background, the picture reply, and the round start with and without cards.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/DownLoadManager.h"
#include "room/CountDownToBegain.h"
#include "room/RoomPackets.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;

constexpr int32_t k505 = static_cast<int32_t>(PackCommand::GC_NewGameStart);
constexpr int32_t k111 = static_cast<int32_t>(PackCommand::SC_GetPlayInfomation_Ret);

// Only the first test connects to a server. The others pass messages in through Dispatch, so for
// them the server pointer stays null and its reset does nothing.
class RoundEntry : public testsupport::RoomWorld {
 protected:
  void TearDown() override {
    // The room's components go while the server is still there, then the server stops, and the
    // base cleans up last.
    engine::Runtime::Reset();
    server.reset();
    RoomWorld::TearDown();
  }

  void ConnectLobby() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby->ConnectServer("127.0.0.1", server->Port());
    // Connecting finishes some time after ConnectServer returns, so frames are pumped until the
    // connection reports itself open. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  }

  std::string BackgroundSprite(CountDownToBegain* clock) const {
    auto sprite = clock->BGImageObj->Get<engine::Image>()->GetSprite();
    return sprite ? sprite->name : "";
  }

  // Into level 1's game scene.
  void LeaveRoom() {
    // The scene is loaded out of this bundle, so the bundle stays open through the load and two
    // frames and is closed after that.
    auto bundle = engine::Bundle::Open(persistent / "Game/Game1/Game1Scene/game1scene.respak");
    ASSERT_TRUE(bundle);
    ASSERT_TRUE(engine::Scenes::Load("Game1"));
    engine::Runtime::RunFrames(2);
    bundle->Close(false);
    ASSERT_EQ(engine::Scenes::CurrentName(), "Game1");
  }

  // A window on the pop-up layer, as a hall window would stand there.
  engine::SceneObject* ShowWindow(const std::string& name) {
    auto* window = engine::SceneObject::Create(name, mid->blackBg.Get(), true);
    mid->blackBg->SetActive(true);
    return window;
  }

  std::unique_ptr<devserver::HallServer> server;
};

TEST_F(RoundEntry, AVisitStartsOverAndAsksForThePictures) {
  ConnectLobby();
  GameManager* gm = GameManager::Instance.Get();
  // The state is first set to the opposite of what a visit should leave behind. A reset that is
  // dropped then shows up as a failure.
  gm->hasPushGameScene = true;
  gm->hasGetDataFor401 = true;
  Player::hasSelectCard = true;
  Player::canJoinGame = true;
  Player::userChooseCardNum = 4;
  DownLoadManager::isRestartDownload = true;
  Player::gameId = 1;
  Channel(3)->clip = engine::Resources::Load<engine::AudioClip>("Audio/Game/NumberChange_effect");
  // The sound loops, so it cannot end by itself and the silence checked below must come from
  // entering the room.
  Channel(3)->loop = true;
  Channel(3)->Play();
  ASSERT_TRUE(Channel(3)->IsPlaying());

  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  EXPECT_FALSE(gm->hasPushGameScene);
  EXPECT_FALSE(gm->hasGetDataFor401);
  EXPECT_FALSE(Player::hasSelectCard);
  EXPECT_FALSE(Player::canJoinGame);
  EXPECT_EQ(Player::userChooseCardNum, 0);
  EXPECT_FALSE(DownLoadManager::isRestartDownload);
  EXPECT_FALSE(Channel(3)->IsPlaying());
  // Exactly one handler is expected for each message: none would miss it, and two would handle it
  // twice.
  EXPECT_EQ(NetEventHandler::HandlerCount(k505), 1u);
  EXPECT_EQ(NetEventHandler::HandlerCount(k111), 1u);

  // The server receives apart from the test's frames, so the test waits up to two seconds for the
  // request to arrive.
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetPlayInfomation), 1,
                                      std::chrono::seconds(2)));
  // The request's body is the game id as a four-byte integer, high byte first, so game 1 is 0, 0,
  // 0, 1. One matching frame among all those received is enough.
  std::vector<uint8_t> gameOne{0, 0, 0, 1};
  bool asked = false;
  for (const auto& frame : server->Received())
    asked |= frame.command == static_cast<int32_t>(PackCommand::CS_GetPlayInfomation) && frame.body == gameOne;
  EXPECT_TRUE(asked);

  // Leaving the room takes both handlers away.
  LeaveRoom();
  EXPECT_EQ(NetEventHandler::HandlerCount(k505), 0u);
  EXPECT_EQ(NetEventHandler::HandlerCount(k111), 0u);
}

TEST_F(RoundEntry, TheBackgroundComesFromTheLevelsBundleOrStaysAsLaidOut) {
  Player::gameId = 1;
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  EXPECT_EQ(BackgroundSprite(clock), "Game1_bg");
  // Cached per game: the bundle stays open for the level.
  EXPECT_TRUE(ABManager::GetGameResABWithLocalPath(1, "Game/Game1/Game1Res/game1res.respak"));

  // A level whose resource bundle is not there (a coming-soon level has no pack) keeps the layout's
  // picture.
  ABManager::ResetForTests();
  Player::gameId = 11;
  clock = EnterReady();
  ASSERT_TRUE(clock);
  EXPECT_EQ(BackgroundSprite(clock), "Ready_bg");
}

TEST_F(RoundEntry, ThePictureReplyStoresThePiecesAndMakesSureTheLevelHasAList) {
  Player::gameId = 2;
  ASSERT_TRUE(EnterReady());
  // The reply is for game 1 while the player stands in game 2. It holds a four-byte game id, a
  // two-byte count and that many two-byte piece ids, which are stored as 32-bit numbers. The last
  // check wants an entry for game 2 as well, although the reply says nothing about it.
  bingo::Package reply(PackCommand::SC_GetPlayInfomation_Ret);
  reply.Write(int32_t{1});
  reply.Write(int16_t{3});
  for (int16_t id : {int16_t{4}, int16_t{9}, int16_t{2}}) reply.Write(id);
  Dispatch(Incoming(reply));
  ASSERT_TRUE(Player::pictureDic.count(1));
  EXPECT_EQ(Player::pictureDic[1], (std::vector<int32_t>{4, 9, 2}));
  EXPECT_EQ(Player::pictureCountDict[1], 3);
  EXPECT_TRUE(Player::pictureDic.count(2));
}

TEST_F(RoundEntry, ARoundStartWithoutCardsChangesTheRoundStateOnly) {
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  GameManager* gm = GameManager::Instance.Get();
  gm->gameHasStartTime = 12;
  engine::SceneObject* window = ShowWindow("ShopWindow");
  // This flag makes the difference from the next test: without cards the round state changes, but
  // the window stays and no scene switch is prepared.
  Player::hasSelectCard = false;

  // Balls(75) gives the numbers 1 to 75 in order, and 23 is the ball count at which the first
  // robot has its bingo.
  Dispatch(roomtest::RoundStart505(roomtest::Balls(75), 23));
  EXPECT_EQ(gm->ballArr.size(), 75u);
  EXPECT_EQ(gm->ballArr.front(), 1);
  EXPECT_EQ(gm->ballArr.back(), 75);
  EXPECT_EQ(Player::ballNumOfRobotFirstBingo, 23);
  EXPECT_EQ(gm->gameStatu, 1);
  EXPECT_EQ(gm->gameHasStartTime, 0);
  EXPECT_TRUE(Player::canJoinGame);
  // The start time is taken from the running clock, so it is compared with a tolerance of two
  // seconds.
  EXPECT_NEAR(static_cast<double>(gm->GameStartTime.Ticks), static_cast<double>(engine::Clock::Ticks()),
              2.0 * engine::Clock::kTicksPerSecond);
  EXPECT_FALSE(clock->hasPushScene);
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  EXPECT_EQ(window->Parent(), mid->blackBg.Get());
  EXPECT_FALSE(window->IsMarkedForDestroy());
}

TEST_F(RoundEntry, ARoundStartWithCardsPreparesTheSwitchOnce) {
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  GameManager* gm = GameManager::Instance.Get();
  // Held as a Ref and not as a plain pointer, because a Ref turns false once its object is
  // destroyed. The check after the dispatch depends on that.
  engine::Ref<engine::SceneObject> window = ShowWindow("ShopWindow");
  auto sceneBundle = engine::Bundle::Open(persistent / "Game/Game1/Game1Scene/game1scene.respak");
  ASSERT_TRUE(sceneBundle);
  // The test hands the clock an opened scene bundle and keeps its own pointer, so that it can
  // still ask whether the bundle was closed after the clock has let go of it.
  clock->sceneAB = sceneBundle;
  Player::hasSelectCard = true;

  Dispatch(roomtest::RoundStart505(roomtest::Balls(75), 9));
  // Destroyed objects go at the end of a frame, so one more frame is run before the window is
  // checked.
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(clock->hasPushScene);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_FALSE(window);
  EXPECT_FALSE(clock->sceneAB);
  EXPECT_TRUE(sceneBundle->IsClosed());
  EXPECT_EQ(gm->gameStatu, 1);

  // A second round start in the same visit changes the round state only.
  gm->gameStatu = 0;
  // The state is changed again so that the second message's effect can be seen. Balls(5, 40) gives
  // 40 to 44. Since hasPushScene is already true, the new window and the new bundle must be left
  // alone.
  gm->gameHasStartTime = 30;
  engine::SceneObject* later = ShowWindow("LaterWindow");
  auto second = engine::Bundle::Open(persistent / "Game/Game1/Game1Scene/game1scene.respak");
  clock->sceneAB = second;
  Dispatch(roomtest::RoundStart505(roomtest::Balls(5, 40), 2));
  EXPECT_EQ(gm->gameStatu, 1);
  EXPECT_EQ(gm->gameHasStartTime, 0);
  EXPECT_EQ(gm->ballArr, (std::vector<int32_t>{40, 41, 42, 43, 44}));
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  EXPECT_FALSE(later->IsMarkedForDestroy());
  EXPECT_EQ(clock->sceneAB, second);
  EXPECT_FALSE(second->IsClosed());

  // Leaving the room unloads the scene bundle.
  LeaveRoom();
  EXPECT_TRUE(second->IsClosed());
}

}  // namespace
