// g++ 12 at -O2 reports a false -Wrestrict overlap for the many short string assignments inlined
// into the field table below (a known compiler fault); the table is plain assignments.
#pragma GCC diagnostic ignored "-Wrestrict"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Assets.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"

namespace bingo {
namespace {

// Both classes under test hold only shared static state, so it is reset before and after each
// test. The device and clock overrides are undone afterwards, because single tests set them.
// ResetRestoresInitialValues also calls these two functions itself, so they must bear running more
// than once per test.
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

// Nothing runs before these checks except the reset in SetUp, so they pin down what the reset
// leaves behind.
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
  // This counter starts at 0, unlike the neighbouring advert limits, which start at 100.
  EXPECT_EQ(Player::RewardVideoCountForMuchBingo, 0);
  EXPECT_EQ(Player::Color2, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(GameManagerStatics::hallHolidayId, -1);
  EXPECT_EQ(GameManagerStatics::channel, 1);
  // The number is written out, so raising the build's version code means changing it here too.
  EXPECT_EQ(GameManagerStatics::ApkBuildVersionCode, 210018);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
}

// Every field set away from its start value, reset the way the fixture does it between tests, then
// compared with the documented start values (written out here, not read from the declarations).
TEST_F(PlayerState, ResetRestoresInitialValues) {
  // One row of the table: set moves the field off its start value, and initial tells whether it
  // holds that value now. The lambdas capture nothing, since they reach the statics directly; name
  // is for the failure message.
  struct Field {
    const char* name;
    std::function<void()> set;
    std::function<bool()> initial;
  };
// For a field whose start value is spelled out in the row. The value in other has to differ from
// start. Arguments with commas inside braces need parentheses around them, as the colours and maps
// have, or the preprocessor would split them.
#define FIELD(f, other, start) Field{#f, [] { Player::f = other; }, [] { return Player::f == start; }}
// For a field that starts at its type's empty value: decltype(Player::f){} gives 0, false, an
// empty string or an empty container.
#define BLANK(f, other) Field{#f, [] { Player::f = other; }, [] { return Player::f == decltype(Player::f){}; }}
// The same check for the counters of Room, which is a separate class and so cannot go through the
// two macros above.
#define ROOM(f) Field{"Room::" #f, [] { Room::f = 9; }, [] { return Room::f == 0; }}
  using Scene = PlayerCurrentScene;
  // A static added to Player is covered only once it has a row here. Rows are written by hand
  // where the macros do not fit: the heart time is reached through AddHeartTime and HeartTime, and
  // l_Action is a function object that can only be tested for being empty.
  const std::vector<Field> fields = {
      FIELD(pid, 42, -1), BLANK(name, "n"), BLANK(iconFBId, "f"), BLANK(iconId, 3),
      Field{"UserFBIconSp", [] { Player::UserFBIconSp = engine::Sprite::CreateSized("avatar", 1, 1); },
            [] { return Player::UserFBIconSp == nullptr; }},
      BLANK(isFBLogin, true), BLANK(isAppleIdLogin, true), BLANK(frist_login_time, "t"), BLANK(account, "a"),
      BLANK(ticket, 1), BLANK(oldTicketNum, 1), BLANK(lottery, 1), BLANK(itemNum, 1), BLANK(oldItenNum, 1),
      BLANK(itemDict, (std::map<int32_t, int32_t>{{3, 4}})), BLANK(userPassNumber, 1), BLANK(level, 1), BLANK(exp, 1),
      BLANK(vipLevel, 1), BLANK(vipPoint, 1), BLANK(showLevelUpModel, true), BLANK(totalRechargeNum, 1.5),
      BLANK(total_bingos, 1), BLANK(total_cards, 1), BLANK(total_puzzle, 1), BLANK(total_excellent_mark, 1),
      BLANK(total_use_powerup, 1), BLANK(total_open_chest, 1), BLANK(total_send_gift, 1),
      BLANK(bNovice_gift, true), FIELD(daily_award_time, 5, 0),
      BLANK(TargetAwardTime, std::chrono::system_clock::time_point{} + std::chrono::hours(1)), FIELD(daily_ads_click, 2, 0),
      FIELD(currentScene, Scene::PlayerAtGameScene, Scene::PlayerAtLoadScene), BLANK(isFromLoginToHall, true),
      BLANK(isFromHallToReady, true), FIELD(gameId, 7, 1), BLANK(gameSceneName, "s"), BLANK(gameSceneABLocalPath, "p"),
      FIELD(maxMapPage, 4, 1),
      BLANK(gserver_workid, 1), BLANK(gserver_roomid, 1), BLANK(game_user_id, 1), BLANK(roundId, 1),
      FIELD(game_cache_host, "h", ""), FIELD(game_cache_port, 9, 0), BLANK(bingo_num, 1), BLANK(hasSelectCard, true),
      BLANK(canJoinGame, true), BLANK(userChooseCardNum, 4), BLANK(userChooseHardLevelId, 2), BLANK(currentCompensateNum, 1),
      BLANK(ShowTextCompensateNum, 1), BLANK(ballNumOfRobotFirstBingo, 1), BLANK(roundNumForGame, 1), BLANK(win, 1),
      BLANK(winRate, 1), BLANK(bingoRankDict, (std::map<int32_t, int32_t>{{1, 2}})), FIELD(lastBingoRank, 3, 0),
      BLANK(hasGetSettlement, true),
      BLANK(hasOverGuide, true), BLANK(guideProgressArr, std::vector<std::string>{"1"}),
      BLANK(taskCompleted, (std::map<int32_t, int32_t>{{1, 1}})), FIELD(task_type, 2, 0), BLANK(userOverNum, 1),
      BLANK(hasDailyTaskToShow, true), BLANK(achievementArr, std::vector<int32_t>{5}), FIELD(shop_tab, 2, 1),
      FIELD(ad_video_type, 2, 1), FIELD(rank_tab, 2, 1), BLANK(isOpenShopWithHallTopClick, true),
      BLANK(IsShowHallNotice, true), BLANK(CanShowEvaluate, true), BLANK(Gift, "g"), FIELD(lobby_cache_host, "h", ""),
      FIELD(lobby_cache_port, 9, 0), FIELD(Music_Off_ON, false, true), FIELD(Sound_Off_ON, false, true),
      FIELD(Voice_Off_ON, false, true),
      BLANK(pictureDic, (std::map<int32_t, std::vector<int32_t>>{{1, {2}}})),
      BLANK(pictureCountDict, (std::map<int32_t, int32_t>{{1, 1}})), BLANK(picturePageDic, (std::map<int32_t, int32_t>{{1, 1}})),
      BLANK(hasGetPictrueCountFromServer, true),
      BLANK(halloweenId_gameIdDic, (std::map<int32_t, int32_t>{{1, 1}})),
      BLANK(gameId_HalloweenProgressDic, (std::map<int32_t, int32_t>{{1, 100}})),
      BLANK(GetPetArrInJieSuan, std::vector<int32_t>{1}), BLANK(CurrentPetCardRound, 1), BLANK(LoginIntervalEarlyWarning, 1),
      BLANK(WarningOfConsumptionInterval, 1), BLANK(userConsumptionAmountGrade, 1), BLANK(userConsumptionFrequencyGrade, 1),
      BLANK(userWorth, 1), BLANK(lastConsumePrice, 0.99),
      FIELD(InterstitialAdPercentOfDailyReward, 5, 100), FIELD(InterstitialAdPercentOfBackToMainScene, 5, 100),
      FIELD(InterstitialAdPercentOfGameEnd, 5, 100), FIELD(InterstitialAdPercentOfHiddenPackage, 5, 100),
      FIELD(InterstitialAdCount, 5, 100), FIELD(InterstitialAdDistance, 5, 100), FIELD(RewardVideoCount, 5, 100),
      FIELD(RewardVideoCountForMuchBingo, 5, 0), FIELD(RewardVideoAdPercentAfterMuchBingo_First, 5, 100),
      FIELD(RewardVideoAdPercentAfterMuchBingo_Other, 5, 100), FIELD(RewardVideoAdPercentAfterGetLevelUpReward, 5, 100),
      FIELD(RewardVideoAdPercentAfterGetPicReward, 5, 100), FIELD(RewardVideo_Ad1_Count, 5, 100),
      FIELD(RewardVideo_Ad1_interval1, 5, 100), FIELD(RewardVideo_Ad2_Count, 5, 100), FIELD(RewardVideo_RoundInterval2, 5, 100),
      FIELD(get_ticketForRewardVideo, 5, 0), FIELD(get_item_numForRewardVideo, 5, 0),
      FIELD(CurrentForRewardVideo_RoundInterval2, 5, 0), FIELD(IsShowBtnForRewardVideo_RoundInterval2, true, false),
      FIELD(IsAskUserWatchAdsAfterGameWithMuchBingo, true, false), FIELD(AdsAfterGameWithPicReward, true, false),
      FIELD(IsShowInterstitialAdAfterGame, true, false), FIELD(CurrentUseRewardPlaceId, "place", ""),
      Field{"last_heart_time", [] { Player::AddHeartTime(3.5f); }, [] { return Player::HeartTime() == 0.0f; }},
      Field{"l_Action", [] { Player::l_Action = [] {}; }, [] { return !Player::l_Action; }},
      FIELD(isl_ActionStart, true, false), FIELD(isl_ActionUpdate, true, false), FIELD(isColor, true, false),
      FIELD(Color1, (engine::Color{1, 0, 0, 1}), (engine::Color{1, 1, 1, 1})), FIELD(Color2, (engine::Color{1, 0, 0, 1}), (engine::Color{1, 1, 1, 1})), FIELD(Color3, (engine::Color{1, 0, 0, 1}), (engine::Color{1, 1, 1, 1})),
      BLANK(SpareInt1, 1), BLANK(SpareInt2, 1), BLANK(SpareInt3, 1), BLANK(SpareInt4, 1), BLANK(SpareInt5, 1),
      BLANK(SpareString1, "s"), BLANK(SpareString2, "s"), BLANK(SpareString3, "s"), BLANK(SpareString4, "s"),
      BLANK(SpareString5, "s"), BLANK(SpareFloat1, 1.f), BLANK(SpareFloat2, 1.f), BLANK(SpareFloat3, 1.f),
      BLANK(SpareFloat4, 1.f), BLANK(SpareFloat5, 1.f), FIELD(userBuy_L, 1, 0),
      BLANK(l_cardDict, (std::map<std::string, int32_t>{{"c", 1}})), FIELD(l_cardCur, 1, 0),
      ROOM(bingoNum), ROOM(playerNum), ROOM(cardNum),
      Field{"GameManager::hallEntryIdArr", [] { GameManagerStatics::hallEntryIdArr.push_back(1); },
            [] { return GameManagerStatics::hallEntryIdArr.empty(); }},
      Field{"GameManager::GameNetStatu", [] { GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetBad; },
            [] { return GameManagerStatics::GameNetStatu == GameNetStatu::NetOk; }},
  };
#undef FIELD
#undef BLANK
#undef ROOM
  // All fields are moved before the one reset, so that reset has to restore them together.
  for (const Field& f : fields) {
    f.set();
    // Guards the table itself: a row whose other value equals its start value would pass the final
    // check without proving anything.
    ASSERT_FALSE(f.initial()) << f.name << " was not moved off its start value";
  }
  // Runs the fixture's own functions instead of calling the resets here, so the test covers what
  // really happens between two tests. The framework calls TearDown once more after the body.
  TearDown();
  SetUp();
  // EXPECT lets the loop go on, so one run names each field that was not restored.
  for (const Field& f : fields) EXPECT_TRUE(f.initial()) << f.name;
}

TEST_F(PlayerState, ItemOperations) {
  EXPECT_EQ(Player::GetItemTotalCount(), 0);
  // Updating an id the player does not hold is ignored; only AddItem can create an entry.
  Player::UpdateItemDict(5, 9);
  EXPECT_TRUE(Player::itemDict.empty()) << "update never adds";
  Player::AddItem(5, 9);
  Player::AddItem(6, 1);
  // The total sums the amounts, 9 + 1, and does not count the two ids.
  EXPECT_EQ(Player::GetItemTotalCount(), 10);
  Player::UpdateItemDict(5, 2);
  // For an id already held, AddItem overwrites the amount: 6 ends at 4, not at 1 + 4. With 5
  // lowered to 2 the total is 2 + 4 = 6.
  Player::AddItem(6, 4);
  EXPECT_EQ(Player::itemDict.size(), 2u);
  EXPECT_EQ(Player::itemDict[5], 2);
  EXPECT_EQ(Player::GetItemTotalCount(), 6);
}

TEST_F(PlayerState, TicksCountFromYearOne) {
  // TZ belongs to the whole process, so it is put back at the end. The text is copied because
  // setenv may invalidate the pointer; the pointer itself is later only tested for null.
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  // With the zone set to UTC, local and universal time agree and the expected ticks hold on any
  // machine. tzset makes the C library take up the change.
  setenv("TZ", "UTC", 1);
  tzset();
  // Seconds since 1970 and the expected count of 100 ns ticks since the start of year 1.
  struct Case {
    std::time_t unix;
    int64_t ticks;
  };
  // 1970 lies 719162 days after the start of year 1, and 719162 * 864000000000 gives the first
  // number. The second adds 1767225600 s * 10000000 ticks = 17672256000000000.
  for (Case c : {Case{0, 621355968000000000LL}, Case{1767225600, 639028224000000000LL}}) {  // 1970-01-01, 2026-01-01
    engine::Clock::FreezeNow(std::chrono::system_clock::from_time_t(c.unix));
    EXPECT_EQ(Player::GetTikc(), c.ticks);
  }
  // An unset variable is removed again rather than set to an empty text. The checks above use
  // EXPECT, so a failure still reaches this line.
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(PlayerState, DeviceIdFollowsPlatformAndIdentity) {
  engine::Device::SetPlatform("android");
  engine::Device::SetUniqueIdentifier("phone-identity-1");
  EXPECT_EQ(Player::GetDeviceID(), "phone-identity-1");

  // The text "n/a" counts as having no identity, so it must not be returned as the id.
  engine::Device::SetUniqueIdentifier("n/a");
  // The generated id is not remembered between calls; a caller that needs a lasting one has to
  // store it.
  std::string a = Player::GetDeviceID(), b = Player::GetDeviceID();
  EXPECT_NE(a, b) << "no identity: a new GUID on every call";
  EXPECT_TRUE(engine::Guid::IsValid(a));
  // The written form has 32 hex digits and 4 hyphens.
  EXPECT_EQ(a.size(), 36u);

  // The platform decides first: on "win" even a usable identifier is passed over.
  engine::Device::SetPlatform("win");
  engine::Device::SetUniqueIdentifier("desk-identity");
  EXPECT_NE(Player::GetDeviceID(), "desk-identity") << "not a phone platform";
}

}  // namespace
}  // namespace bingo
