// The round clock's readers of the room messages and its texts, on the shipped "Ready" scene: the
// room record, the reconnect information, the new round, the join-window boundary, the local tick,
// and messages cut short.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/media/Audio.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "network/Player.h"
#include "room/CountDownToBegain.h"
#include "room/RoomPackets.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;
using roomtest::RoomPlayer;
using roomtest::RoomRecord;

// Most tests here call the clock's readers directly with built packets and then compare the game
// state and the on-screen texts. The clock is fetched anew for each test by entering the room.
class RoundReaders : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    clock = EnterReady();
    ASSERT_TRUE(clock);
    gm = GameManager::Instance.Get();
    ASSERT_TRUE(gm);
    // This is the one event the fixture listens to, which is why Heard1018 can simply count the
    // recorded list.
    Listen(static_cast<int32_t>(PackCommand::CC_RefreshUpdateRoomInformationShowUserRankList));
  }

  // Left, number and right texts of both places, "|"-joined; the pairs must agree.
  std::string Texts() const {
    // The same texts appear in two places of the layout. A mismatch is reported as a failure, yet
    // the first place's texts are still returned for the caller's own comparison.
    EXPECT_EQ(clock->leftText1->GetText(), clock->leftText2->GetText());
    EXPECT_EQ(clock->rightText1->GetText(), clock->rightText2->GetText());
    EXPECT_EQ(clock->showTimeText->GetText(), clock->showTimeText2->GetText());
    return clock->leftText1->GetText() + "|" + clock->showTimeText->GetText() + "|" + clock->rightText1->GetText();
  }

  int Heard1018() {
    // A posted event is dispatched only as frames run, so two frames pass before counting. The
    // count covers all events since the list was last cleared.
    engine::Runtime::RunFrames(2);
    return static_cast<int>(heard.size());
  }

  CountDownToBegain* clock = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(RoundReaders, RoomRecordWaitingWithPlayers) {
  RoomRecord r;
  r.status = 0;
  r.countDown = 30;
  r.players = {{1, "Ann", "robot01", 2}, {2, "Bo", "", 0}};
  // Read as a signed 16-bit number, 47001 would become -18535, so this value shows that the port
  // keeps its full range.
  r.cachePort = 47001;  // above the signed 16-bit range
  clock->Command_RoomReq(roomtest::Record501(r));

  // The user, work, room and round ids expected here are not set above; they come from the packet
  // helper's defaults.
  EXPECT_EQ(Player::game_user_id, 9001);
  EXPECT_EQ(Player::gserver_workid, 1);
  EXPECT_EQ(Player::gserver_roomid, 3);
  EXPECT_EQ(Player::roundId, 17);
  EXPECT_EQ(Player::game_cache_host, "127.0.0.1");
  EXPECT_EQ(Player::game_cache_port, 47001);
  EXPECT_EQ(gm->gameStatu, 0);
  EXPECT_EQ(gm->readyCounyDownNum, 30);
  EXPECT_EQ(clock->totalTimeToBegain, 30);
  ASSERT_EQ(gm->userListArr.size(), 2u);
  // A player's entry is a map of strings, so the rank and the icon id are expected as text.
  EXPECT_EQ(gm->userListArr[0], (std::map<std::string, std::string>{
                                    {"rankNum", "1"}, {"nickName", "Ann"}, {"icon", "robot01"}, {"iconId", "2"}}));
  EXPECT_EQ(gm->userListArr[1].at("icon"), "");
  EXPECT_EQ(Texts(), "Round Starts in|30|seconds");
  const int64_t stamp = gm->clickGameAndGetRoomTime.Ticks;
  EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(engine::Clock::Ticks()), 2.0 * engine::Clock::kTicksPerSecond);
  EXPECT_EQ(Heard1018(), 1);
}

TEST_F(RoundReaders, RoomRecordDrawingWithBallsAndNoPlayers) {
  // Old entries are put in first, so the test can tell replacing from adding: the ball list must
  // hold just the three new numbers, and the player list must be empty.
  gm->userListArr = {{{"nickName", "old"}}};
  gm->ballArr = {99};
  // A number that the reader would not write itself, so that an overwritten text would show.
  clock->showTimeText->SetText("7");
  clock->showTimeText2->SetText("7");
  RoomRecord r;
  r.status = 1;
  r.balls = {12, 75, 3};
  r.drawMilliseconds = 8000;
  clock->Command_RoomReq(roomtest::Record501(r));

  EXPECT_EQ(gm->gameStatu, 1);
  EXPECT_EQ(gm->ballArr, (std::vector<int32_t>{12, 75, 3}));
  EXPECT_TRUE(gm->userListArr.empty());
  // The number texts belong to the scripts while drawing.
  EXPECT_EQ(Texts(), "Join Round in|7|balls");
  EXPECT_EQ(Player::game_cache_port, 47001);
  EXPECT_EQ(Heard1018(), 1);
}

TEST_F(RoundReaders, ReconnectInformationTurnsMillisecondsIntoSeconds) {
  struct Case {
    int16_t status;
    int32_t milliseconds;
    // The value -1 marks a field that the message must leave as it was.
    int32_t startTime;  // expected gameHasStartTime (-1: unchanged)
    int32_t countDown;  // expected readyCounyDownNum (-1: unchanged)
    std::string texts;
  };
  // The milliseconds count from the start of a 45-second wait, and parts of a second are dropped.
  // While drawing, 47999 gives 47 - 45 = 2, and 110000 gives 110 - 45 = 65, which is past the join
  // window. While waiting, 12500 leaves 45 - 12 = 33, and 999 leaves the full 45.
  const Case cases[] = {
      {1, 47999, 2, -1, "Join Round in|45|balls"},
      {0, 12500, -1, 33, "Round Starts in|33|seconds"},
      {1, 110000, 65, -1, "Round Over after|45|bingos"},
      {0, 999, -1, 45, "Round Starts in|45|seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.milliseconds));
    // No case yields -7, so finding it again proves that the start time was not touched.
    gm->gameHasStartTime = -7;
    gm->readyCounyDownNum = 45;
    // While drawing, the number text must keep this 45. While waiting, the reader replaces it with
    // the count-down.
    for (auto* t : {clock->showTimeText.Get(), clock->showTimeText2.Get()}) t->SetText("45");
    clock->ReconnectToGetInfoRet(roomtest::Reconnect511(1, c.status, c.milliseconds, {5, 60, 71}));
    EXPECT_EQ(gm->gameStatu, c.status);
    EXPECT_EQ(gm->gameHasStartTime, c.startTime == -1 ? -7 : c.startTime);
    EXPECT_EQ(gm->readyCounyDownNum, c.countDown == -1 ? 45 : c.countDown);
    EXPECT_EQ(gm->ballArr, (std::vector<int32_t>{5, 60, 71}));
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(RoundReaders, NewRoundStartsTheWait) {
  // The state of a round in progress is set up first, so that the changes to waiting, to an empty
  // player list and to being able to join are visible.
  gm->gameStatu = 1;
  gm->userListArr = {{{"nickName", "x"}}};
  Player::canJoinGame = false;
  clock->StartNewRoundOfGames(roomtest::NewRound504());
  EXPECT_EQ(gm->gameStatu, 0);
  EXPECT_TRUE(gm->userListArr.empty());
  EXPECT_TRUE(Player::canJoinGame);
  EXPECT_EQ(gm->readyCounyDownNum, 45);
  EXPECT_EQ(clock->totalTimeToBegain, 45);
  EXPECT_EQ(Texts(), "Round Starts in|45|seconds");
}

TEST_F(RoundReaders, JoinWindowBoundaryAndUnknownStatus) {
  struct Case {
    int32_t status;
    int32_t startTime;
    std::string texts;
  };
  // Up to and including 50 seconds of drawing a player can still join, and from 51 the texts speak
  // of the round's end. A status other than 0 or 1 leaves all the texts alone.
  const Case cases[] = {
      {1, 0, "Join Round in|-|balls"},
      {1, 50, "Join Round in|-|balls"},
      {1, 51, "Round Over after|-|bingos"},
      {2, 10, "a|-|b"},
      {-1, 10, "a|-|b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " at " + std::to_string(c.startTime));
    // Placeholders are written before each case, so a text that InitUI does not set stays
    // recognisable.
    for (auto* t : {clock->leftText1.Get(), clock->leftText2.Get()}) t->SetText("a");
    for (auto* t : {clock->rightText1.Get(), clock->rightText2.Get()}) t->SetText("b");
    for (auto* t : {clock->showTimeText.Get(), clock->showTimeText2.Get()}) t->SetText("-");
    gm->gameStatu = c.status;
    gm->gameHasStartTime = c.startTime;
    clock->InitUI();
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(RoundReaders, TickLowersTheCountDownOncePerSecondAndHoldsAtZero) {
  clock->totalTimeToBegain = 3;
  // The part of a second gathered so far is cleared, so that the steps below fall on whole
  // seconds: 3 drops to 2 after one second and to 0 after two more.
  clock->oneSecond = 0;
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(clock->totalTimeToBegain, 2);
  engine::Runtime::RunFor(2.0);
  EXPECT_EQ(clock->totalTimeToBegain, 0);
  // Three more seconds must leave 0 and not -3.
  engine::Runtime::RunFor(3.0);
  EXPECT_EQ(clock->totalTimeToBegain, 0);
  // The tick leaves the number texts to the scripts.
  clock->showTimeText->SetText("9");
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(clock->showTimeText->GetText(), "9");
}

TEST_F(RoundReaders, TheTickFindsTheGlobalBingoNumText) {
  ASSERT_TRUE(clock->bingoNumText);
  EXPECT_EQ(clock->bingoNumText->Object().Name(), "BingoNumText");
  // Dropping the reference makes the next tick look the text up again, so the clock recovers when
  // the object it held is gone.
  clock->bingoNumText = nullptr;
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(clock->bingoNumText);
  EXPECT_EQ(clock->bingoNumText->Object().Name(), "BingoNumText");
}

TEST_F(RoundReaders, BallsDueAndTheSecondsOfTwoTimes) {
  // One ball is due per five full seconds: 4 seconds give 0, 5 give 1, 49 give 9 and 374 give 74.
  for (auto [seconds, due] : std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {5, 1}, {49, 9}, {50, 10}, {374, 74}}) {
    gm->gameHasStartTime = seconds;
    EXPECT_EQ(clock->getCurrentBallNum(), due) << seconds;
  }
  const int64_t s = engine::Clock::kTicksPerSecond;
  const DateTime t0{engine::Clock::TicksOf(2024, 5, 1, 10, 0, 0)};
  EXPECT_EQ(CountDownToBegain::GetSecondsFromCompareTime(t0, DateTime{t0.Ticks + 7 * s}), 7);
  EXPECT_EQ(CountDownToBegain::GetSecondsFromCompareTime(DateTime{t0.Ticks + 7 * s}, t0), -7);
  // The result is not a plain difference in seconds. A span of 83 seconds, one minute and 23
  // seconds, is expected as -23, while 7 seconds within the same minute give 7 or -7 depending on
  // the order of the two times.
  EXPECT_EQ(CountDownToBegain::GetSecondsFromCompareTime(t0, DateTime{t0.Ticks + 83 * s}), -23);
  EXPECT_EQ(CountDownToBegain::GetSecondsFromCompareTime(t0, t0), 0);
}

TEST_F(RoundReaders, ReadyAndGoAnimations) {
  engine::SceneObject* go = clock->readyGoObj.Get();
  auto* image = go->Get<engine::Image>();
  // The play log is shared, so it is emptied to leave just the two voices compared at the end.
  engine::Audio::ClearPlayLog();
  clock->ShowReadyAnimation();
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_EQ(image->GetSprite(), clock->readySp);
  EXPECT_EQ(go->GetTransform().SizeDelta().x, clock->readySp->NativeSize().x);
  // The "Ready" animation lasts two seconds, so one second is its middle.
  engine::Runtime::RunFor(1.0);
  // Out-quad at half time: three quarters of the way.
  EXPECT_NEAR(go->GetTransform().LocalScale().x, 2.5f, 1e-4);
  // Out-quad at one half gives 1 - 0.5 * 0.5 = 0.75. The scale goes from 1 to 3 and so stands at 1
  // + 2 * 0.75 = 2.5, while the alpha falls from 1 to 0 and stands at 0.25.
  EXPECT_NEAR(image->Alpha(), 0.25f, 1e-4);
  // The "Go" takes over at once and runs its own second.
  clock->ShowGoAnimation();
  EXPECT_EQ(image->GetSprite(), clock->goSp);
  // Both animations drive the same object, so the second one has to start from full size and
  // opacity and end the first. Otherwise the two would write to the same scale and alpha.
  EXPECT_EQ(go->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(image->Alpha(), 1.0f);
  engine::Runtime::RunFor(0.5);
  EXPECT_NEAR(go->GetTransform().LocalScale().x, 2.5f, 1e-4);
  // This runs half a second past the end of "Go". The final scale and alpha must hold, and the
  // object stays active though fully transparent.
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(go->GetTransform().LocalScale().x, 3.0f);
  EXPECT_EQ(image->Alpha(), 0.0f);
  EXPECT_TRUE(go->ActiveSelf());
  std::vector<std::string> voices;
  for (const auto& play : engine::Audio::PlayLog()) voices.push_back(play.clip);
  EXPECT_EQ(voices, (std::vector<std::string>{"Audio/Game/Ready_vioce", "Audio/Game/Go_vioce"}));
  EXPECT_EQ(engine::Audio::PlayLog()[0].path, Channel(2)->Object().Path());
}

TEST_F(RoundReaders, MessagesCutShortChangeNothing) {
  RoomRecord good;
  good.status = 0;
  good.countDown = 20;
  good.players = {{1, "Ann", "", 1}};
  // An intact record sets the baseline that the broken messages must not disturb.
  clock->Command_RoomReq(roomtest::Record501(good));
  engine::Runtime::RunFrames(2);
  // Clears the event posted by the intact record, so that the count of zero further down concerns
  // the broken messages alone.
  heard.clear();
  // The tuple holds copies, so later changes to the live state cannot alter it.
  const auto before = std::make_tuple(Player::roundId, gm->gameStatu, gm->readyCounyDownNum, gm->ballArr,
                                      gm->userListArr, Player::game_cache_host, clock->leftText1->GetText());

  // A room record announcing 5000 balls, a reconnect list of 3000, and a record whose player name
  // would run past the packet.
  RoomRecord longBalls;
  longBalls.status = 1;
  // The round id and status differ from the baseline, so a reader that stored them before reaching
  // the bad count would be caught.
  longBalls.roundId = 99;
  longBalls.balls = roomtest::Balls(200);
  auto balls = roomtest::Record501(longBalls);
  // These are the two low bytes of the four-byte ball count, high byte first: 0x1388 is 5000,
  // where 200 was 0x00C8. The offset follows the packet's layout and has to move with any field
  // added or resized before the count.
  balls->m_Buffer.m_Buffer[8 + 8 * 3 + 4 + 12 + 2 + 2] = 0x13;  // ball count 5000 instead of 200
  balls->m_Buffer.m_Buffer[8 + 8 * 3 + 4 + 12 + 2 + 3] = 0x88;
  EXPECT_THROW(clock->Command_RoomReq(balls), std::out_of_range);

  bingo::Package reconnect(PackCommand::GC_ReconnectToGetInfo_Ret);
  reconnect.Write(int16_t{0});
  reconnect.Write(int16_t{1});
  reconnect.Write(int32_t{60000});
  // Announces 3000 balls and writes none, so the first ball read already runs past the end.
  reconnect.Write(int16_t{3000});
  EXPECT_THROW(clock->ReconnectToGetInfoRet(testsupport::RoomWorld::Incoming(reconnect)), std::out_of_range);

  RoomRecord longName = good;
  longName.roundId = 55;
  longName.players = {{1, std::string(400, 'n'), "", 1}};
  auto name = roomtest::Record501(longName);
  // The name's byte count now claims 60000 bytes.
  const size_t at = 8 + 8 * 3 + 4 + 12 + 2 + 2 + 4 + 4;
  // 0xEA60 is 60000, far more than the 400 characters that the packet really holds.
  name->m_Buffer.m_Buffer[at] = 0xEA;
  name->m_Buffer.m_Buffer[at + 1] = 0x60;
  EXPECT_THROW(clock->Command_RoomReq(name), std::out_of_range);

  // For this to hold, a reader has to get through the whole message before it stores anything,
  // since the exception comes in the middle of the reading.
  EXPECT_EQ(before, std::make_tuple(Player::roundId, gm->gameStatu, gm->readyCounyDownNum, gm->ballArr,
                                    gm->userListArr, Player::game_cache_host, clock->leftText1->GetText()));
  EXPECT_EQ(Heard1018(), 0);

  // The round start arrives through the dispatch, which names the message in the log.
  gm->gameStatu = 0;
  auto start = roomtest::RoundStart505(roomtest::Balls(10), 4);
  // The ball count opens the body, which begins at byte 8. With the last byte still 10, it now
  // reads 0x0000130A, which is 4874 balls.
  start->m_Buffer.m_Buffer[8] = 0x00;
  start->m_Buffer.m_Buffer[9] = 0x00;
  start->m_Buffer.m_Buffer[10] = 0x13;  // thousands of balls
  Dispatch(start);
  // Unlike the direct calls above, the dispatch catches the exception and logs it, so the test
  // looks for the log line and then for unchanged state.
  EXPECT_TRUE(log.Contains("error while handling GC_NewGameStart"));
  EXPECT_EQ(gm->gameStatu, 0);
  EXPECT_EQ(gm->ballArr, std::get<3>(before));
}

}  // namespace
