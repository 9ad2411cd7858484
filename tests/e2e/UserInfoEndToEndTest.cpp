// The user info of a guest player against the development hall server on a loopback port: the root
// object's refresh reaches the server as 128 and its reply 129 fills the player's icon, level,
// experience, tickets and items; 135, 169 and 213 pushed by the server change the state, with one
// 1004 refresh each.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "core/CoreFixture.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace {

using namespace std::chrono_literals;
using bingo::Package;
using bingo::PackCommand;
using bingo::Player;

constexpr int32_t kRefresh = static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI);
constexpr int32_t kLoginReply = static_cast<int32_t>(PackCommand::SC_Login_Ret);

class UserInfoEndToEnd : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    // The guest's account as the server keeps it.
    bool created = false;
    auto account = server->Accounts().FindOrCreate(0, "e2e-guest-1", "", &created);
    ASSERT_TRUE(account);
    account->iconId = 14;
    account->level = 6;
    account->exp = 230;
    account->ticket = 4321;
    account->items = {{1, 2}, {4, 9}};
    ASSERT_TRUE(server->Accounts().Save(*account));

    lobby = MakeLobby();
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    Listen(kLoginReply);
    Listen(kRefresh);
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Heard(static_cast<int32_t>(PackCommand::CC_HallNet_Open)) == 1; }));
    lobby->SendPacket(testsupport::GuestLogin("e2e-guest-1"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Heard(kLoginReply) == 1; })) << "logged in as a guest";
    // The login's account record ends with a refresh of its own.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Heard(kRefresh) == 1; })) << "the login record's refresh";
    engine::Runtime::RunFrames(3);
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    CoreWorld::TearDown();
  }

  int Heard(int32_t command) const {
    int n = 0;
    for (const auto& p : heard) n += p->mid == command;
    return n;
  }

  // Sends the frame from the server and runs until its refresh has come, then a little longer.
  void FromServer(const Package& pack) {
    const int before = Heard(kRefresh);
    ASSERT_TRUE(server->SendFrame(0, pack));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Heard(kRefresh) > before; }));
    engine::Runtime::RunFrames(3);
    EXPECT_EQ(Heard(kRefresh), before + 1) << "one refresh per message";
  }

  std::unique_ptr<devserver::HallServer> server;
  bingo::NetLobby* lobby = nullptr;
};

TEST_F(UserInfoEndToEnd, TheRefreshAndTheServersUpdatesReachThePlayerState) {
  Player::itemDict = {{4, 1}, {7, 7}};
  Player::ticket = 50;
  gm->RefreshPlayerInfo();
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetUserInfo), 1, 3s));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Heard(kRefresh) == 2; })) << "the reply 129 arrives";
  EXPECT_EQ(Player::iconId, 14);
  EXPECT_EQ(Player::level, 6);
  EXPECT_EQ(Player::exp, 230);
  EXPECT_EQ(Player::oldTicketNum, 50);
  EXPECT_EQ(Player::ticket, 4321);
  EXPECT_EQ(Player::itemNum, 2);
  EXPECT_EQ(Player::oldItenNum, 8);
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{1, 2}, {4, 9}, {7, 7}})) << "items not in the reply stay";

  Package base(PackCommand::SC_BaseUpdate_Ret);
  base.Write(int32_t{4000});
  base.Write(int32_t{1});
  base.Write(int16_t{3});
  base.Write(int16_t{5});
  FromServer(base);
  EXPECT_EQ(Player::oldTicketNum, 4321);
  EXPECT_EQ(Player::ticket, 4000);
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{3, 5}}));
  EXPECT_EQ(Player::itemNum, 2);

  Package items(PackCommand::SC_ItemUpdate_Ret);
  items.Write(int16_t{2});
  for (int16_t v : {int16_t{8}, int16_t{1}, int16_t{9}, int16_t{2}}) items.Write(v);
  FromServer(items);
  EXPECT_EQ(Player::oldItenNum, 5);
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{8, 1}, {9, 2}}));

  Player::currentScene = bingo::PlayerCurrentScene::PlayerAtGameScene;
  Package levelUp(PackCommand::SC_GetLevelUpMessage);
  levelUp.Write(int16_t{7});
  levelUp.Write(int32_t{12});
  FromServer(levelUp);
  EXPECT_EQ(Player::level, 7);
  EXPECT_EQ(Player::exp, 12);
  EXPECT_TRUE(Player::showLevelUpModel);
}

}  // namespace
