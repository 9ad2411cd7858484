#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "engine/base/Clock.h"
#include "engine/platform/Device.h"
#include "engine/base/Random.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"

namespace bingo {
namespace {

class PlayerState : public ::testing::Test {
 protected:
  void SetUp() override {
    Player::ResetForTests();
    GameManagerStatics::ResetForTests();
  }
  void TearDown() override {
    Player::ResetForTests();
    GameManagerStatics::ResetForTests();
    engine::Device::ResetForTests();
    engine::Clock::ResetForTests();
  }
};

TEST_F(PlayerState, StartsWithTheValuesOtherScreensRelyOn) {
  EXPECT_EQ(Player::pid, -1);
  EXPECT_EQ(Player::gameId, 1);
  EXPECT_EQ(Player::maxMapPage, 1);
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtLoadScene);
  EXPECT_TRUE(Player::Music_Off_ON && Player::Sound_Off_ON && Player::Voice_Off_ON);
  EXPECT_EQ(Player::shop_tab, 1);
  EXPECT_EQ(Player::ad_video_type, 1);
  EXPECT_EQ(Player::rank_tab, 1);
  EXPECT_EQ(Player::InterstitialAdCount, 100);
  EXPECT_EQ(Player::RewardVideo_RoundInterval2, 100);
  EXPECT_EQ(Player::RewardVideoCountForMuchBingo, 0);
  EXPECT_EQ(Player::Color2, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(GameManagerStatics::hallHolidayId, -1);
  EXPECT_EQ(GameManagerStatics::channel, 1);
  EXPECT_EQ(GameManagerStatics::ApkBuildVersionCode, 210018);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
}

TEST_F(PlayerState, ResetRestoresInitialValues) {
  Player::pid = 42;
  Player::gameId = 7;
  Player::itemDict[3] = 4;
  Player::InterstitialAdCount = 1;
  Player::l_Action = [] {};
  Player::AddHeartTime(3.5f);
  GameManagerStatics::hallEntryIdArr.push_back(1);
  GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetBad;
  Player::ResetForTests();
  GameManagerStatics::ResetForTests();
  EXPECT_EQ(Player::pid, -1);
  EXPECT_EQ(Player::gameId, 1);
  EXPECT_TRUE(Player::itemDict.empty());
  EXPECT_EQ(Player::InterstitialAdCount, 100);
  EXPECT_FALSE(Player::l_Action);
  EXPECT_EQ(Player::HeartTime(), 0.0f);
  EXPECT_TRUE(GameManagerStatics::hallEntryIdArr.empty());
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
}

TEST_F(PlayerState, ItemOperations) {
  EXPECT_EQ(Player::GetItemTotalCount(), 0);
  Player::UpdateItemDict(5, 9);
  EXPECT_TRUE(Player::itemDict.empty()) << "update never adds";
  Player::AddItem(5, 9);
  Player::AddItem(6, 1);
  EXPECT_EQ(Player::GetItemTotalCount(), 10);
  Player::UpdateItemDict(5, 2);
  Player::AddItem(6, 4);
  EXPECT_EQ(Player::itemDict.size(), 2u);
  EXPECT_EQ(Player::itemDict[5], 2);
  EXPECT_EQ(Player::GetItemTotalCount(), 6);
}

TEST_F(PlayerState, TicksCountFromYearOne) {
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    std::time_t unix;
    int64_t ticks;
  };
  for (Case c : {Case{0, 621355968000000000LL}, Case{1767225600, 639028224000000000LL}}) {  // 1970-01-01, 2026-01-01
    engine::Clock::FreezeNow(std::chrono::system_clock::from_time_t(c.unix));
    EXPECT_EQ(Player::GetTikc(), c.ticks);
  }
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(PlayerState, DeviceIdFollowsPlatformAndIdentity) {
  engine::Device::SetPlatform("android");
  engine::Device::SetUniqueIdentifier("phone-identity-1");
  EXPECT_EQ(Player::GetDeviceID(), "phone-identity-1");

  engine::Device::SetUniqueIdentifier("n/a");
  std::string a = Player::GetDeviceID(), b = Player::GetDeviceID();
  EXPECT_NE(a, b) << "no identity: a new GUID on every call";
  EXPECT_TRUE(engine::Guid::IsValid(a));
  EXPECT_EQ(a.size(), 36u);

  engine::Device::SetPlatform("win");
  engine::Device::SetUniqueIdentifier("desk-identity");
  EXPECT_NE(Player::GetDeviceID(), "desk-identity") << "not a phone platform";
}

}  // namespace
}  // namespace bingo
