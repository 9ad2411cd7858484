// The game connection against the development hall server on loopback: one instance, the room
// refresh's timeline, the request bodies, the reopen after a server-side close, the refused
// address, and the scripts' view of it and of its empty test companion.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/NetGame.h"
#include "network/Player.h"
#include "scripting/ScriptEnv.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "HallSessionWorld.h"

namespace {

using namespace bingo;
using testsupport::Bytes;

// The server's counters take plain command numbers, so the enum values are cast once here.
constexpr int32_t k502 = static_cast<int32_t>(PackCommand::CG_UpdatePeopleAndCard);
constexpr int32_t k510 = static_cast<int32_t>(PackCommand::CG_ReconnectToGetInfo);

// Each test gets a fresh development server and no NetGame, so it decides itself when the instance
// is created and whether it connects.
class GameConnection : public testsupport::HallSessionWorld {
 protected:
  // The base is set up first and torn down last, so NetGame's static state is reset while the base
  // world still stands.
  void SetUp() override {
    HallSessionWorld::SetUp();
    NetGame::ResetForTests();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
  }
  void TearDown() override {
    engine::Runtime::Reset();
    NetGame::ResetForTests();
    HallSessionWorld::TearDown();
  }

  NetGame* MakeGame(const std::string& name = "NetGame") {
    return engine::SceneObject::Create(name)->Add<NetGame>();
  }

  // A game connection whose first open has been handled.
  NetGame* OpenGame() {
    // The frame between creation and connecting lets the component get past its first frame. The
    // wait polls a static flag, which works only because SetUp resets NetGame's state. The checks
    // are EXPECT because gtest's ASSERT macros need a void function, so game is returned even when
    // the open failed.
    NetGame* game = MakeGame();
    engine::Runtime::RunFrames(1);
    game->host = "127.0.0.1";
    game->port = server->Port();
    game->ConnectionServer();
    EXPECT_TRUE(testsupport::PumpUntil([] { return NetGame::gameNetHasOpen; })) << "the first open is handled";
    EXPECT_TRUE(server->WaitForConnections(1, std::chrono::seconds(2)));
    return game;
  }

  // The server's count of a command once the wire has settled.
  size_t Settled(int32_t command, size_t expected) {
    // The result of the wait is ignored on purpose: the count returned afterwards is what callers
    // compare. The short sleep gives a surplus message time to arrive, so a test notices one
    // request too many as well as one too few.
    server->WaitForReceived(command, expected, std::chrono::milliseconds(1500));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return server->CountReceived(command);
  }
};

TEST_F(GameConnection, ASecondInstanceDestroysItselfAndTheFirstKeepsItsQueue) {
  NetGame* first = OpenGame();
  ASSERT_EQ(NetGame::Instance.Get(), first);
  EXPECT_TRUE(first->Object().IsSurvivor());
  Listen(static_cast<int32_t>(PackCommand::CC_BingoNumIsZero));
  // Two events are queued before the second instance appears, so its self-destruction happens
  // while the first still has something to deliver.
  first->SendToLuaWhenBingoNumZero();
  first->SendToLuaWhenBingoNumZero();

  // A Ref turns false once its object is destroyed, which lets the test ask about the object after
  // the frames have run. The mark is set at once, the removal comes later.
  engine::Ref<engine::SceneObject> second = &MakeGame("NetGame2")->Object();
  EXPECT_TRUE(second->IsMarkedForDestroy());
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(second);
  EXPECT_EQ(NetGame::Instance.Get(), first);
  // A count of one means the second instance left no open handler behind and did not take away the
  // first's, although handlers are removed by equality.
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::CC_GameNet_Open)), 1u);
  // Both local events of the first came through, one a frame, with the body {i32 1}.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heardFrames[1], heardFrames[0] + 1);
  // A local packet has just its four command bytes before the body, so the cursor must be placed
  // there before reading. Reset would use the position for a framed packet.
  heard[0]->ResetLocalMessage();
  EXPECT_EQ(heard[0]->ReadInt(), 1);
  // Its socket still works.
  EXPECT_TRUE(first->IsConnected());
  first->UpdatePeopleAndCard();
  EXPECT_EQ(Settled(k502, 1), 1u);
}

TEST_F(GameConnection, RoomRefreshTimelineOnUnscaledTime) {
  NetGame* game = OpenGame();
  // The refresh counts real frame time: a frozen game clock does not hold it back.
  engine::Time::SetScale(0);
  game->StartRefreshRoomInformation();
  EXPECT_TRUE(game->isStartRefreshRoom);
  EXPECT_EQ(game->timer, 0);
  // The first request leaves on the next frame, without waiting out an interval.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Settled(k502, 1), 1u);
  // With an interval of three seconds, 2.9 is too early for the second request and the further 0.2
  // passes the mark at about 3.1.
  engine::Runtime::RunFor(2.9);
  EXPECT_EQ(Settled(k502, 1), 1u);
  engine::Runtime::RunFor(0.2);
  EXPECT_EQ(Settled(k502, 2), 2u);
  engine::Runtime::RunFor(1.0);
  game->StopRefreshRoomInformation();
  EXPECT_FALSE(game->isStartRefreshRoom);
  EXPECT_EQ(game->timer, 0);
  // Stopped at about 4.1 seconds, the refresh would have sent again near 6 had it gone on. Six
  // more seconds without a request prove the stop, and the restart below sends at once again
  // because the timer is back at 0.
  engine::Runtime::RunFor(6.0);
  EXPECT_EQ(Settled(k502, 2), 2u);
  game->StartRefreshRoomInformation();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Settled(k502, 3), 3u);
  engine::Time::SetScale(1);
}

TEST_F(GameConnection, RequestBodies) {
  NetGame* game = OpenGame();
  // Eight different bytes make any slip in byte order or width visible in the room request's body.
  Player::pid = 0x0102030405060708LL;
  Player::bingo_num = 0;
  Player::name = "A";
  Player::iconFBId = "";
  Player::iconId = 7;
  game->ChooseCardAndHardToServer(4, 2);
  game->SendGetRoomMessageToServer();
  game->UpdatePeopleAndCard();
  // This request was sent last on the one connection, so its arrival means that the two before it
  // are in as well.
  ASSERT_TRUE(server->WaitForReceived(k502, 1, std::chrono::seconds(2)));
  // Traced: 4 and 2 become 00 04 and 00 02, then comes a two-byte zero, the name "A" as count 00
  // 01 and byte 41, and iconId 7 in four bytes.
  EXPECT_EQ(ReceivedBodies(static_cast<int32_t>(PackCommand::CG_SelectCardAndMult)),
            (std::vector<Bytes>{{0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x41, 0x00, 0x00, 0x00, 0x07}}));
  EXPECT_EQ(ReceivedBodies(static_cast<int32_t>(PackCommand::CG_RequestRoomInfo)),
            (std::vector<Bytes>{{1, 2, 3, 4, 5, 6, 7, 8}}));
  // The expected value is one request with an empty body, which differs from no request at all.
  EXPECT_EQ(ReceivedBodies(k502), (std::vector<Bytes>{{}}));
  EXPECT_TRUE(log.Contains("SendGetRoomMessageToServer"));
  // The logging handler reads nothing.
  game->UpdatePeopleAndCard(std::make_shared<Package>(PackCommand::GC_UpdatePeopleAndCard_Ret));
  EXPECT_TRUE(log.Contains("收到消息：UpdatePeopleAndCard"));
}

TEST_F(GameConnection, AReopenAfterAServerCloseAsksForTheRoundAndHidesTheBusyIndicator) {
  NetGame* game = OpenGame();
  // The first open only marks it.
  EXPECT_EQ(Settled(k510, 0), 0u);
  EXPECT_EQ(hooks.Count("HiddenProgressUI"), 0);

  // Four different values, so that a swapped field shows up in the body of the reopen request.
  Player::pid = 42;
  Player::gserver_workid = 1;
  Player::gserver_roomid = 3;
  Player::roundId = 17;
  ASSERT_TRUE(server->CloseConnection(0));
  // Connecting again before the server has dropped the old connection would make the reopen
  // overlap with the close.
  ASSERT_TRUE(testsupport::WaitReal([&] { return server->Connections().empty(); }));
  game->ConnectionServer();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return server->CountReceived(k510) >= 1; }));
  // 28 bytes: pid 42, work id 1 and room id 3 take eight each, and round id 17 takes four.
  Bytes expected = {0, 0, 0, 0, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 17};
  EXPECT_EQ(ReceivedBodies(k510), std::vector<Bytes>{expected});
  EXPECT_EQ(hooks.Count("HiddenProgressUI"), 1);
  EXPECT_EQ(hooks.Count("HideDisconnect"), 1);
  EXPECT_TRUE(log.Contains("游戏服务器重连成功，发送510"));
  EXPECT_TRUE(log.Contains("Player.pid:42  Player.gserver_workid:1  Player.gserver_roomid:3  Player.roundId:17"));
}

TEST_F(GameConnection, ConnectingInTheFrameOfCreationStillOpensAsTheGameConnection) {
  // Unlike OpenGame, no frame runs between creation and ConnectionServer, so the right open event
  // must not depend on a first frame having passed.
  NetGame* game = MakeGame();
  game->host = "127.0.0.1";
  game->port = server->Port();
  game->ConnectionServer();
  EXPECT_TRUE(testsupport::PumpUntil([] { return NetGame::gameNetHasOpen; })) << "1001, not the hall's 1000";
}

TEST_F(GameConnection, ConnectionServerWithoutAnAddressDoesNothing) {
  NetGame* game = MakeGame();
  engine::Runtime::RunFrames(1);
  struct Case {
    std::string host;
    int port;
  };
  // An empty host, and ports on both sides of the range 1 to 65535. The log keeps growing through
  // the loop, so each case compares with the count taken just before it.
  for (const Case& c : {Case{"", 4000}, Case{"127.0.0.1", 0}, Case{"127.0.0.1", 65536}, Case{"127.0.0.1", -3}}) {
    const int before = log.Count("not connecting");
    game->host = c.host;
    game->port = c.port;
    game->ConnectionServer();
    EXPECT_EQ(log.Count("not connecting"), before + 1) << c.host << ":" << c.port;
  }
  EXPECT_FALSE(game->HasThread());
  EXPECT_TRUE(server->Connections().empty());
}

TEST_F(GameConnection, ScriptsSetTheAddressConnectAndUseTheRequests) {
  // The script changes the port while this connection is open. Its later requests still reach the
  // server, so the new value does not disturb the running connection.
  OpenGame();
  Player::name = "A";
  Player::iconId = 7;
  auto& env = ScriptEnv::Shared();
  auto run = env.DoString(R"(
    local game = NetGame.Instance
    opened = NetGame.gameNetHasOpen
    game.port = 1234
    port = game.port
    game:ChooseCardAndHardToServer(4, 2)
    game:StartRefreshRoomInformation()
    refreshing = game.isStartRefreshRoom
    timer = game.timer
    game:StopRefreshRoomInformation()
    game:UpdatePeopleAndCard()
    ok, err = pcall(function() game:ChooseCardAndHardToServer(70000, 1) end)
    hasPacketTest = PacketTest ~= nil
  )",
                          "netgame", "netgame: ");
  ASSERT_TRUE(run) << run.error;
  lua_State* L = env.L();
  // Each call pushes one value, which the following check reads at index -1. The values pile up
  // until lua_settop clears the stack.
  auto global = [&](const char* name) {
    lua_getglobal(L, name);
    return name;
  };
  global("opened");
  EXPECT_TRUE(lua_toboolean(L, -1));
  global("port");
  EXPECT_EQ(lua_tointeger(L, -1), 1234);
  global("refreshing");
  EXPECT_TRUE(lua_toboolean(L, -1));
  global("timer");
  EXPECT_EQ(lua_tonumber(L, -1), 0);
  global("ok");
  EXPECT_FALSE(lua_toboolean(L, -1));
  global("err");
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("outside 0..65535"), std::string::npos);
  global("hasPacketTest");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_settop(L, 0);
  ASSERT_TRUE(server->WaitForReceived(k502, 1, std::chrono::seconds(2)));
  // Only the valid call arrived: the one with 70000 raised its error, caught by pcall, before
  // anything was sent.
  EXPECT_EQ(ReceivedBodies(static_cast<int32_t>(PackCommand::CG_SelectCardAndMult)).size(), 1u);
  EXPECT_TRUE(engine::ComponentRegistry::Instance().Find("PacketTest"));
}

}  // namespace
