// Log-out forgets the kept Apple sign-in and the per-account collections that the next account's
// replies would not replace whole, and the next open of the hall connection sends no login.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "HallSessionWorld.h"
#include "engine/scene/Runtime.h"
#include "network/AccountLogOut.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;

class HallLogOut : public testsupport::HallSessionWorld, public ::testing::WithParamInterface<LogOutKind> {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2);
    builtin.AddScene("0Loading", nlohmann::json{{"scene", "0Loading"}, {"roots", nlohmann::json::array()}});
    SetBuiltin(builtin);
  }
};

TEST_P(HallLogOut, ForgetsTheAppleSignInAndTheAccountsCollections) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  NetLobby::SetAppleSignIn("apple-1", "Ivy", "apple-token-1");
  Player::isAppleIdLogin = true;
  Player::pictureCountDict = {{1, 3}};
  Player::pictureDic = {{1, {10, 11}}};
  Player::picturePageDic = {{1, 2}};
  Player::gameId_HalloweenProgressDic = {{1, 40}};
  Player::taskCompleted = {{4, 5}};
  Player::achievementArr = {7, 8};
  Player::hasGetPictrueCountFromServer = true;

  AccountLogOut::Run(GetParam());
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(NetLobby::HasAppleSignIn());
  EXPECT_TRUE(Player::pictureCountDict.empty());
  EXPECT_TRUE(Player::pictureDic.empty());
  EXPECT_TRUE(Player::picturePageDic.empty());
  EXPECT_TRUE(Player::gameId_HalloweenProgressDic.empty());
  EXPECT_TRUE(Player::taskCompleted.empty());
  EXPECT_TRUE(Player::achievementArr.empty());
  EXPECT_FALSE(Player::hasGetPictrueCountFromServer);

  // The loading scene connects again: a first open, which leaves the login to the login panel.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return server->Connections().empty(); }));
  server->ClearReceived();
  bool opened = false;
  NetEventHandler::AddNetEvent(PackCommand::CC_HallNet_Open,
                               PackageEventHandler{{this, "opened"}, [&opened](const auto&) { opened = true; }});
  lobby->ConnectHall();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return opened; }));
  engine::Runtime::RunFrames(5);
  std::this_thread::sleep_for(50ms);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(NetLobby::hallNetHasOpen);
  EXPECT_EQ(server->CountReceived(static_cast<int32_t>(PackCommand::CS_Login)), 0u);
  NetEventHandler::RomoveNetEvent(PackCommand::CC_HallNet_Open, PackageEventHandler{{this, "opened"}, nullptr});
}

INSTANTIATE_TEST_SUITE_P(Kinds, HallLogOut, ::testing::Values(LogOutKind::Social, LogOutKind::AppleId),
                         [](const auto& info) { return info.param == LogOutKind::Social ? "Social" : "AppleId"; });

}  // namespace
}  // namespace bingo
