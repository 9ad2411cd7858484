// The ready room against the development hall server's rooms, from the client's side: the real hall
// connection logged in as a guest, the game connection for the room record, the shipped "Ready"
// scene, and the level script's part played by a few handlers in C++. The server runs its rooms at
// a time factor and the frame loop is paced at the same factor, with the wall clock at that rate as
// the runner sets it; every time is compared in game seconds with a tolerance of a second.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "devserver/HallServer.h"
#include "engine/base/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/TopUI.h"
#include "network/NetEventHandler.h"
#include "network/NetGame.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CountDownToBegain.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;

constexpr double kScale = 10;
constexpr int32_t kGame = 1;
constexpr const char* kGuest = "room-devserver-guest";
constexpr int32_t kStartTickets = 1000;
constexpr const char* kPanel = "Canvas/ReadyLowerHalf/UICardChoose/";

int32_t Cmd(PackCommand c) { return static_cast<int32_t>(c); }

// The whole seconds of a server time, rounded up as the room record sends them.
int WholeSecondsUp(double seconds) { return static_cast<int>(std::ceil(seconds - 1e-9)); }

class RoomAgainstDevserver : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    devserver::HallOptions options;
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.timeScale = kScale;
    options.seed = 11;
    options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
    server = std::make_unique<devserver::HallServer>(options);
    ASSERT_TRUE(server->Start());
    // The guest's account as the server keeps it.
    bool created = false;
    auto account = server->Accounts().FindOrCreate(0, kGuest, "", &created);
    ASSERT_TRUE(account);
    account->ticket = kStartTickets;
    ASSERT_TRUE(server->Accounts().Save(*account));
    engine::Prefs::SetString(PrefsKeys::kAccount, kGuest);

    // Game time on both sides: the frame loop no faster than the rooms, the wall clock at their rate.
    engine::Runtime::SetSpeedLimit(kScale);
    engine::Clock::SetWallClockRate(kScale);

    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return NetLobby::hallNetHasOpen; }, 20));
    lobby->SendLoginMessageToServer("", "");
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return Player::pid > 0; }, 20)) << "the guest logged in";
    pid = Player::pid;
    Player::hasOverGuide = true;
    Player::gameId = kGame;
    PlayScriptPart();
    for (PackCommand c :
         {PackCommand::SC_GetPlayInfomation_Ret, PackCommand::GC_ReconnectToGetInfo_Ret,
          PackCommand::SC_UserCompensate_Ret, PackCommand::SC_UserChooseCard_Ret, PackCommand::GC_StartNewRoundOfGames,
          PackCommand::GC_RequestRoomInfo_Ret, PackCommand::GC_SelectCardAndMult_Ret, PackCommand::GC_BingoRet,
          PackCommand::SC_SubmitDataForJieSuan_Ret, PackCommand::GC_NewGameStart})
      Listen(Cmd(c));
  }

  void TearDown() override {
    engine::Runtime::Reset();  // the connections' threads stop before the server goes
    engine::Clock::SetWallClockRate(1);
    server.reset();
    RoomWorld::TearDown();
  }

  // The level script's part in the ready room: the room messages to the round clock's readers, the
  // purchase event answered with the card request on the hall connection.
  void PlayScriptPart() {
    auto add = [this](PackCommand command, void (CountDownToBegain::*reader)(const std::shared_ptr<Package>&)) {
      NetEventHandler::AddNetEvent(
          command, PackageEventHandler{{this, "script"}, [reader](const std::shared_ptr<Package>& p) {
                                         if (auto* clock = engine::SceneObject::FindFirst<CountDownToBegain>())
                                           (clock->*reader)(p);
                                       }});
    };
    add(PackCommand::GC_RequestRoomInfo_Ret, &CountDownToBegain::Command_RoomReq);
    add(PackCommand::GC_ReconnectToGetInfo_Ret, &CountDownToBegain::ReconnectToGetInfoRet);
    add(PackCommand::GC_StartNewRoundOfGames, &CountDownToBegain::StartNewRoundOfGames);
    NetEventHandler::AddNetEvent(PackCommand::CC_ChooseCardForLua,
                                 PackageEventHandler{{this, "script"}, [](const std::shared_ptr<Package>& p) {
                                                       p->ResetLocalMessage();
                                                       const int32_t game = p->ReadInt();
                                                       const int32_t cards = p->ReadInt();
                                                       const int32_t bet = p->ReadInt();
                                                       NetLobby::Instance->UserChooseCardGetBoolAllowChoose(game, cards,
                                                                                                            bet);
                                                     }});
  }

  // The game connection of the scripts, on the hall's port, asking for the room record.
  void AskForTheRoomRecord() {
    if (!NetGame::Instance) {
      auto* game = engine::SceneObject::Create("NetGame")->Add<NetGame>();
      engine::Runtime::RunFrames(1);
      game->host = "127.0.0.1";
      game->port = server->Port();
      game->ConnectionServer();
      ASSERT_TRUE(engine::Runtime::RunUntil([] { return NetGame::gameNetHasOpen; }, 20));
    }
    const size_t records = Heard(PackCommand::GC_RequestRoomInfo_Ret).size();
    NetGame::Instance->SendGetRoomMessageToServer();
    ASSERT_TRUE(
        engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_RequestRoomInfo_Ret).size() > records; }, 20))
        << "no room record";
  }

  CountDownToBegain* Enter() {
    const size_t pictures = Heard(PackCommand::SC_GetPlayInfomation_Ret).size();
    CountDownToBegain* clock = EnterReady();
    EXPECT_TRUE(clock);
    // The visit's picture request joins the room (and makes it, with its first wait).
    EXPECT_TRUE(
        engine::Runtime::RunUntil([&] { return Heard(PackCommand::SC_GetPlayInfomation_Ret).size() > pictures; }, 10));
    EXPECT_TRUE(server->Room(kGame)) << "no room " << kGame;
    return clock;
  }

  void Tap(const std::string& button) {
    const std::string path = std::string(kPanel) + button;
    ASSERT_TRUE(engine::UiDriver::Tap(path)) << engine::UiDriver::WhyNotTappable(path);
  }

  // Taps a card button and runs until the card reply (131 and 509) or the server's refusal arrived.
  void Buy(const std::string& button) {
    const size_t joins = Heard(PackCommand::GC_SelectCardAndMult_Ret).size();
    const std::string toast = top->error_text->GetText();
    Tap(button);
    ASSERT_TRUE(engine::Runtime::RunUntil(
        [&] {
          return Heard(PackCommand::GC_SelectCardAndMult_Ret).size() > joins || top->error_text->GetText() != toast;
        },
        20));
  }

  std::vector<std::shared_ptr<Package>> Heard(PackCommand command) const {
    std::vector<std::shared_ptr<Package>> out;
    for (const auto& p : heard)
      if (p->mid == Cmd(command)) out.push_back(p);
    return out;
  }

  devserver::RoomSnapshot Room() {
    auto s = server->Room(kGame);
    EXPECT_TRUE(s) << "no room " << kGame;
    return s ? *s : devserver::RoomSnapshot{};
  }

  // Runs frames until the room's draw has gone on for at least this many game seconds.
  void RunIntoDraw(double seconds) {
    ASSERT_TRUE(engine::Runtime::RunUntil(
        [&] {
          auto s = server->Room(kGame);
          return s && s->phase == devserver::RoomPhase::Draw && s->seconds >= seconds;
        },
        seconds + 30));
  }

  void Control(const std::string& result) { ASSERT_EQ(result, ""); }

  std::vector<int32_t> Balls(const devserver::RoomSnapshot& s) const { return {s.balls.begin(), s.balls.end()}; }

  int32_t ServerTickets() {
    auto account = server->Accounts().Find(pid);
    return account ? account->ticket : -1;
  }

  // The scripts' reconnect request on the game connection.
  void AskForTheReconnectInformation() {
    const size_t before = Heard(PackCommand::GC_ReconnectToGetInfo_Ret).size();
    Package pack(PackCommand::CG_ReconnectToGetInfo);
    pack.Write(Player::pid);
    pack.Write(Player::gserver_workid);
    pack.Write(Player::gserver_roomid);
    pack.Write(Player::roundId);
    ASSERT_TRUE(NetGame::Instance && NetGame::Instance->SendPacket(pack));
    ASSERT_TRUE(
        engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_ReconnectToGetInfo_Ret).size() > before; }, 20));
  }

  // A claim as the scripts send it, on the hall connection.
  void SendClaim(int32_t round, int32_t card, const std::vector<uint8_t>& balls) {
    Package pack(PackCommand::CG_Bingo);
    pack.Write(round);
    pack.Write(card);
    pack.Write(static_cast<uint8_t>(balls.size()));
    for (uint8_t b : balls) pack.Write(b);
    ASSERT_TRUE(lobby->SendPacket(pack));
  }

  void ExpectWaitTexts(const CountDownToBegain& clock) {
    for (const auto* t : {&clock.leftText1, &clock.leftText2}) EXPECT_EQ((*t)->GetText(), "Round Starts in");
    for (const auto* t : {&clock.rightText1, &clock.rightText2}) EXPECT_EQ((*t)->GetText(), "seconds");
    const std::string number = std::to_string(GameManager::Instance->readyCounyDownNum);
    EXPECT_EQ(clock.showTimeText->GetText(), number);
    EXPECT_EQ(clock.showTimeText2->GetText(), number);
  }

  bool BusyOverlayShown() const { return NetToSever::Instance && NetToSever::Instance->progressBg->ActiveSelf(); }

  std::unique_ptr<devserver::HallServer> server;
  int64_t pid = 0;
};

// 507 as the client received it.
struct ClaimSeen {
  uint8_t result = 255;
  int32_t userId = 0, key = 0, rank = 0, frame = 0, claims = 0;
  std::string name, icon, reason;

  static ClaimSeen Read(Package& p) {
    ClaimSeen c;
    p.Reset();
    c.result = p.ReadByte();
    if (c.result != 1) {
      c.reason = p.ReadString();
      return c;
    }
    c.userId = p.ReadInt();
    c.key = p.ReadInt();
    c.rank = p.ReadInt();
    c.name = p.ReadString();
    c.icon = p.ReadString();
    c.frame = p.ReadInt();
    c.claims = p.ReadInt();
    return c;
  }
};

TEST_F(RoomAgainstDevserver, TheWaitCountsDownWithTheServersAndTheDrawBringsItsBalls) {
  CountDownToBegain* clock = Enter();
  ASSERT_TRUE(clock);
  GameManager* gm = GameManager::Instance.Get();
  // The room's first wait came with the room; the script handed it to the round clock.
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return !Heard(PackCommand::GC_StartNewRoundOfGames).empty(); }, 10));
  EXPECT_EQ(clock->totalTimeToBegain, 45);

  engine::Runtime::RunFor(8);
  AskForTheRoomRecord();
  devserver::RoomSnapshot room = Room();
  ASSERT_EQ(room.phase, devserver::RoomPhase::Wait);
  EXPECT_EQ(gm->gameStatu, 0);
  EXPECT_EQ(Player::game_user_id, pid);
  EXPECT_EQ(Player::gserver_workid, 1);
  EXPECT_EQ(Player::gserver_roomid, kGame);
  EXPECT_EQ(Player::roundId, room.roundId);
  EXPECT_EQ(Player::game_cache_host, "127.0.0.1");
  EXPECT_EQ(Player::game_cache_port, server->Port());
  EXPECT_TRUE(gm->userListArr.empty());
  ExpectWaitTexts(*clock);
  // Against the server's own clock: a loaded machine paces both below the nominal 8 s.
  EXPECT_NEAR(clock->totalTimeToBegain, WholeSecondsUp(room.seconds), 1);

  // The local tick keeps up with the server's wait; the reconnect information agrees with both.
  engine::Runtime::RunFor(10);
  EXPECT_NEAR(clock->totalTimeToBegain, WholeSecondsUp(Room().seconds), 1);
  AskForTheReconnectInformation();
  EXPECT_NEAR(gm->readyCounyDownNum, WholeSecondsUp(Room().seconds), 1);
  EXPECT_NEAR(clock->totalTimeToBegain, WholeSecondsUp(Room().seconds), 1);

  // The draw: the local count-down has run out with the server's, and the balls are the server's.
  int countDownAtDraw = -1;
  NetEventHandler::AddNetEvent(PackCommand::GC_NewGameStart,
                               PackageEventHandler{{this, "draw"}, [&](const std::shared_ptr<Package>&) {
                                                     if (auto* c = engine::SceneObject::FindFirst<CountDownToBegain>())
                                                       countDownAtDraw = c->totalTimeToBegain;
                                                   }});
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return gm->gameStatu == 1; }, 45));
  EXPECT_GE(countDownAtDraw, 0);
  EXPECT_LE(countDownAtDraw, 1);
  room = Room();
  ASSERT_EQ(room.phase, devserver::RoomPhase::Draw);
  EXPECT_LT(room.seconds, 1.0);
  ASSERT_EQ(room.balls.size(), 75u);
  EXPECT_EQ(gm->ballArr, Balls(room));
  EXPECT_EQ(Player::ballNumOfRobotFirstBingo, room.firstRobotBall);
  EXPECT_EQ(gm->gameHasStartTime, 0);
  EXPECT_FALSE(clock->hasPushScene) << "no cards, no switch";

  // Into the draw, the reconnect information tells the seconds and the balls due as the server does.
  engine::Runtime::RunFor(22);
  AskForTheReconnectInformation();
  room = Room();
  EXPECT_NEAR(gm->gameHasStartTime, room.seconds, 1);
  EXPECT_NEAR(clock->getCurrentBallNum(), room.ballsDue, 1);
  EXPECT_EQ(gm->ballArr, Balls(room));
  EXPECT_EQ(clock->leftText1->GetText(), "Join Round in");
  EXPECT_EQ(clock->rightText2->GetText(), "balls");
}

TEST_F(RoomAgainstDevserver, PurchasesInTheWaitAndTheJoinWindowJoinTheRoundAndLaterOnesTheNext) {
  struct Case {
    const char* when;
    double drawSeconds;  // below 0: during the wait
    uint8_t canJoin;     // 509's first field
  };
  const Case cases[] = {
      {"during the wait", -1, 1},
      {"inside the join window", 20, 1},
      {"after the join window", 55, 0},
  };
  int32_t tickets = kStartTickets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ASSERT_TRUE(Enter());
    if (c.drawSeconds >= 0) {
      Control(server->GameRooms().Draw(kGame));
      RunIntoDraw(c.drawSeconds);
    }
    Buy("Btn1");
    const auto joins = Heard(PackCommand::GC_SelectCardAndMult_Ret);
    ASSERT_FALSE(joins.empty());
    joins.back()->Reset();
    EXPECT_EQ(joins.back()->ReadByte(), c.canJoin);
    EXPECT_EQ(Player::canJoinGame, c.canJoin == 1);
    tickets -= 10;  // one card of level 1 at the multiple x1
    EXPECT_EQ(Player::ticket, tickets);
    EXPECT_EQ(ServerTickets(), tickets);
    EXPECT_TRUE(Player::hasSelectCard);
    EXPECT_EQ(Player::userChooseCardNum, 1);
    // Cards that cannot join are for the next round.
    EXPECT_EQ(Room().cards, c.canJoin == 1 ? 1 : 0);

    // On to a fresh round.
    const size_t waits = Heard(PackCommand::GC_StartNewRoundOfGames).size();
    if (Room().phase == devserver::RoomPhase::Wait) Control(server->GameRooms().Draw(kGame));
    Control(server->GameRooms().End(kGame));
    ASSERT_TRUE(
        engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_StartNewRoundOfGames).size() > waits; }, 10));
  }
  EXPECT_EQ(Room().cards, 1) << "the last purchase went to the round after its own";
}

TEST_F(RoomAgainstDevserver, RefusedPurchasesShowTheirToastAndEndTheBusyOverlay) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string toast;
  };
  const Case cases[] = {
      // The client believes the player may play x2; the server's account says otherwise.
      {"locked multiple",
       [] {
         Player::level = 10;
         Player::userChooseHardLevelId = 1;
       },
       "x2 unlock at level 5"},
      {"too few tickets", [&] { ASSERT_TRUE(server->SetAccountValue(pid, "ticket", "5", nullptr)); },
       "Not enough tickets"},
      // Back in the room during the same wait after a purchase.
      {"second purchase",
       [&] {
         ASSERT_TRUE(Enter());
         Buy("Btn1");
         ASSERT_EQ(Heard(PackCommand::GC_SelectCardAndMult_Ret).size(), 1u);
       },
       "Cards already bought for this round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t levelBefore = Player::level;
    c.arrange();
    ASSERT_TRUE(Enter());
    const int32_t serverTickets = ServerTickets();
    const size_t replies = Heard(PackCommand::SC_UserChooseCard_Ret).size();
    const std::string toast = top->error_text->GetText();
    // Replies late enough for the busy overlay to show.
    server->SetReplyDelay(1500ms);
    Tap("Btn1");
    bool shown = false;
    ASSERT_TRUE(engine::Runtime::RunUntil(
        [&] {
          shown |= BusyOverlayShown();
          return top->error_text->GetText() != toast;
        },
        20));
    server->SetReplyDelay(0ms);
    EXPECT_TRUE(shown) << "the busy overlay showed while the refusal was on its way";
    EXPECT_EQ(top->error_text->GetText(), c.toast);
    EXPECT_TRUE(top->UIError->ActiveSelf());
    EXPECT_FALSE(BusyOverlayShown());
    EXPECT_FALSE(NetToSever::Instance->startNetToSever);
    EXPECT_EQ(Heard(PackCommand::SC_UserChooseCard_Ret).size(), replies);
    EXPECT_EQ(ServerTickets(), serverTickets);
    EXPECT_FALSE(Player::hasSelectCard);
    Player::level = levelBefore;
    Player::userChooseHardLevelId = 0;
    ASSERT_TRUE(server->SetAccountValue(pid, "ticket", std::to_string(kStartTickets), nullptr));
  }
}

TEST_F(RoomAgainstDevserver, ClaimsAreRankedForEveryMemberAndTheSettlementPaysAndLevelsUp) {
  // Another player in the same room, on a plain connection.
  testsupport::RawHallClient other(server->Port());
  ASSERT_TRUE(other.Send(testsupport::GuestLogin("room-devserver-other")));
  ASSERT_TRUE(other.NextOf(PackCommand::SC_Login_Ret));
  // One experience point short of level 2.
  ASSERT_TRUE(server->SetAccountValue(pid, "exp", "99", nullptr));

  CountDownToBegain* clock = Enter();
  ASSERT_TRUE(clock);
  Package join(PackCommand::CS_GetPlayInfomation);
  join.Write(kGame);
  ASSERT_TRUE(other.Send(join));
  ASSERT_TRUE(other.NextOf(PackCommand::SC_GetPlayInfomation_Ret));
  Buy("Btn2");  // two cards: 20 tickets
  ASSERT_EQ(Player::ticket, kStartTickets - 20);

  GameManager* gm = GameManager::Instance.Get();
  Control(server->GameRooms().Draw(kGame));
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return gm->gameStatu == 1; }, 10));
  EXPECT_TRUE(clock->hasPushScene) << "cards held: the switch to the game scene is prepared";
  RunIntoDraw(16);
  AskForTheRoomRecord();
  EXPECT_EQ(clock->leftText1->GetText(), "Join Round in");

  // A claim of balls that are due: one rank, told to both members.
  devserver::RoomSnapshot room = Room();
  ASSERT_GE(room.ballsDue, 3);
  SendClaim(room.roundId, 0, {room.balls[0], 0, room.balls[1], room.balls[2]});
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_BingoRet).size() == 1; }, 10));
  ClaimSeen mine = ClaimSeen::Read(*Heard(PackCommand::GC_BingoRet)[0]);
  EXPECT_EQ(mine.result, 1);
  EXPECT_EQ(mine.userId, pid);
  EXPECT_EQ(mine.rank, 1);
  EXPECT_EQ(mine.key, 1);
  EXPECT_EQ(mine.name, Player::name);
  EXPECT_EQ(mine.icon, "") << "a guest has no avatar id";
  EXPECT_EQ(mine.claims, 1);
  auto told = other.NextOf(PackCommand::GC_BingoRet);
  ASSERT_TRUE(told);
  told->Reset();
  ClaimSeen theirs = ClaimSeen::Read(*told);
  EXPECT_EQ(theirs.result, 1);
  EXPECT_EQ(theirs.userId, pid);
  EXPECT_EQ(theirs.rank, 1);

  // A robot claims next and ranks after the player, for both.
  Control(server->GameRooms().RobotClaim(kGame));
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_BingoRet).size() == 2; }, 10));
  ClaimSeen robot = ClaimSeen::Read(*Heard(PackCommand::GC_BingoRet)[1]);
  EXPECT_EQ(robot.rank, 2);
  EXPECT_EQ(robot.claims, 2);
  EXPECT_LT(robot.userId, 5) << "robots have ids no account has";
  told = other.NextOf(PackCommand::GC_BingoRet);
  ASSERT_TRUE(told);
  EXPECT_EQ(ClaimSeen::Read(*told).rank, 2);

  // A ball that is not due yet: refused to the claimer alone.
  room = Room();
  const uint8_t early = room.balls[static_cast<size_t>(room.ballsDue) + 3];
  SendClaim(room.roundId, 1, {room.balls[0], early});
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return Heard(PackCommand::GC_BingoRet).size() == 3; }, 10));
  ClaimSeen refused = ClaimSeen::Read(*Heard(PackCommand::GC_BingoRet)[2]);
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.reason, "Ball " + std::to_string(early) + " is not drawn yet");
  EXPECT_FALSE(other.NextOf(PackCommand::GC_BingoRet, 300ms));
  EXPECT_EQ(Room().claims.size(), 2u);

  // The settlement: twice the cost for a top-three rank, the two cards' experience with the level-up.
  const size_t waits = Heard(PackCommand::GC_StartNewRoundOfGames).size();
  Control(server->GameRooms().End(kGame));
  ASSERT_TRUE(engine::Runtime::RunUntil(
      [&] { return Heard(PackCommand::GC_StartNewRoundOfGames).size() > waits && Player::level == 2; }, 10));
  const auto settlements = Heard(PackCommand::SC_SubmitDataForJieSuan_Ret);
  ASSERT_EQ(settlements.size(), 1u);
  Package& settled = *settlements[0];
  settled.Reset();
  ASSERT_EQ(settled.ReadInt(), 2);
  EXPECT_EQ(settled.ReadInt(), 1);
  EXPECT_EQ(settled.ReadInt(), 40) << "tickets won";
  EXPECT_EQ(settled.ReadInt(), 2);
  EXPECT_EQ(settled.ReadInt(), 2) << "experience gained";
  EXPECT_EQ(Player::ticket, kStartTickets - 20 + 40);
  EXPECT_EQ(ServerTickets(), Player::ticket);
  EXPECT_EQ(Player::level, 2);
  EXPECT_EQ(Player::exp, 1);

  // The next wait brings the wait texts back.
  EXPECT_EQ(gm->gameStatu, 0);
  EXPECT_TRUE(gm->userListArr.empty());
  ExpectWaitTexts(*clock);
  EXPECT_EQ(clock->showTimeText->GetText(), "45");
  EXPECT_NEAR(clock->totalTimeToBegain, WholeSecondsUp(Room().seconds), 1);
}

TEST_F(RoomAgainstDevserver, ARefundAfterLeavingMidRoundPaysTheRecordedCostOnce) {
  ASSERT_TRUE(Enter());
  Buy("Btn1");
  ASSERT_EQ(Player::ticket, kStartTickets - 10);
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0), 10);
  Control(server->GameRooms().Draw(kGame));
  RunIntoDraw(5);

  // Off to another level: the round goes on without the player, and its purchase stays unsettled.
  lobby->SendMessageToGetPlayInformation(2);
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return server->Room(2).has_value(); }, 10));
  EXPECT_FALSE(server->Room(kGame)) << "the room went with its last member";
  EXPECT_EQ(server->GameRooms().Unsettled(pid), 10);

  // The stored balance (the device's to edit) claims far more than was spent.
  for (int report = 1; report <= 2; ++report) {
    SCOPED_TRACE(report);
    engine::Prefs::SetInt(PrefsKeys::kCompensate, 500);
    lobby->SendUserCompensateToServer(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0));
    ASSERT_TRUE(engine::Runtime::RunUntil(
        [&] { return Heard(PackCommand::SC_UserCompensate_Ret).size() == static_cast<size_t>(report); }, 10));
    EXPECT_EQ(Player::ticket, kStartTickets) << "only the recorded cost, and only once";
    EXPECT_EQ(ServerTickets(), kStartTickets);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0);
    EXPECT_EQ(server->GameRooms().Unsettled(pid), 0);
  }
}

}  // namespace
