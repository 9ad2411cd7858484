// The player operations for scripts and the tables' link to the player state, on Player's statics,
// real preference files and a frozen clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/TableRegistry.h"
#include "config/csvBigMapModel.h"
#include "engine/base/Clock.h"
#include "engine/platform/Prefs.h"
#include "network/Player.h"
#include "network/PlayerOperations.h"
#include "network/PlayerTableLink.h"
#include "sdk/SdkScript.h"
#include "support/TableFixture.h"

namespace {

using namespace bingo;
using Ops = Player;  // the operations are reached under Player's names

// Player keeps its state in statics, so the fixture resets it on both sides of a test. Tests set
// Player's fields or a stored preference, call an operation through Ops, and read the result back
// from Player, the map table, the log or engine::Prefs.
class PlayerOperationsTest : public testsupport::TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    Player::ResetForTests();
    sdk::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(Persistent() / "prefs.sqlite"));
    // The map tests rely on this link: loading the table fills Player's dictionaries, and the
    // centre row is worked out from Player::level.
    InstallPlayerTableLink();
  }
  void TearDown() override {
    // The preference file lies below Persistent(), so it is closed before the base fixture tears
    // down.
    engine::Prefs::Close();
    engine::Clock::ResetForTests();
    // The handler of the ads test captures that test's locals by reference, so it must not stay
    // registered for a later test.
    Ops::ShowAdsHandler = nullptr;
    Player::ResetForTests();
    sdk::ResetForTests();
    TableFixture::TearDown();
  }
  void LoadSampleMap() {
    CopySampleTables();
    csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
  }
  static void FreezeLocal(int year, int month, int day, int hour) {
    // Local time of the process: build the wall time through the local calendar.
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 2026, 3 becomes 126, 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    // A value of -1 lets mktime work out daylight saving itself, which keeps the requested wall
    // hour in any zone.
    tm.tm_isdst = -1;
    engine::Clock::FreezeNow(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
  }
};

TEST_F(PlayerOperationsTest, MapLoadFillsThePlayersEventMapAndPages) {
  LoadSampleMap();
  EXPECT_EQ(Player::halloweenId_gameIdDic, (std::map<std::int32_t, std::int32_t>{{100, 3}}));
  EXPECT_EQ(Player::picturePageDic.size(), 14u);
  EXPECT_EQ(Ops::GetPageInfo(5), 1);
  EXPECT_EQ(Ops::GetPageInfo(500), 1);  // none stored

  // The centre row follows Player.level.
  Player::level = 3;
  ASSERT_NE(csvBigMapModel::GetNearestActiveModel(), nullptr);
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel()->Id, 100);
  // The search goes one row to either side of the centre, so levels 2, 3 and 4 all find row 100.
  Player::level = 4;  // centre 4, lower neighbour 3 has the event
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel()->Id, 100);
  Player::level = 2;  // centre 2, higher neighbour 3
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel()->Id, 100);
  Player::level = 8;  // centre 7: neighbours 6 and 8 have none
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel(), nullptr);

  // Offers read the player's consumption values.
  Player::LoginIntervalEarlyWarning = 8;
  Player::lastConsumePrice = 9.99;
  // The link is built here, after the fields were set, and still returns them: it reads Player and
  // needs no state of its own.
  EXPECT_EQ(PlayerTableLink().Offers().LoginIntervalEarlyWarning, 8);
  EXPECT_EQ(PlayerTableLink().Offers().lastConsumePrice, 9.99);
}

TEST_F(PlayerOperationsTest, FinishedRowsReadThePlayersPieces) {
  LoadSampleMap();  // row 1 has 3 rows of 4 pieces
  // A piece id is row * 10 + column, both from 0. Only 13 (row 1, column 3) is absent, so rows 0
  // and 2 of the three are finished.
  Ops::AddPic(1, {0, 1, 2, 3, 10, 11, 12, 20, 21, 22, 23});
  EXPECT_EQ(Ops::GetFinshRow(1), (std::vector<std::int32_t>{0, 2}));
  EXPECT_TRUE(log->Contains("第 2行 完成"));
  EXPECT_TRUE(log->Contains("rowArr 第1行，第3列   id:13"));
  // An id the table does not have gives an empty list, just like a known id without pieces.
  EXPECT_TRUE(Ops::GetFinshRow(999).empty());
  EXPECT_TRUE(Ops::GetFinshRow(4).empty());  // no pieces owned

  // Row and column counts come from the table row: 4 rows of 5 make the card sum of 20.
  Ops::RefreshPageInfo(csvBigMapModel::GetBigMapData(2), 2);  // 4 rows of 5
  EXPECT_EQ(LuaCallVelk::GetPicRowsAndColumns(2), (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvBigMapModel::Getcard_sum(2), 20);
  // A second argument of 0 is refused with an exception although the row itself is valid.
  EXPECT_THROW(Ops::RefreshPageInfo(csvBigMapModel::GetBigMapData(2), 0), TableError);
}

TEST_F(PlayerOperationsTest, PicturesAndCounts) {
  // AddPic replaces the whole list when the new one is longer and ignores it when it is shorter;
  // the count is written only together with the list.
  Ops::AddPic(7, {1, 2, 3});
  EXPECT_EQ(Player::pictureCountDict[7], 3);
  Ops::AddPic(7, {9});  // shorter: nothing changes, not even the count
  EXPECT_EQ(Player::pictureDic[7], (std::vector<std::int32_t>{1, 2, 3}));
  // The count is set apart from the real size of 3, so a refused list that still rewrote the count
  // would show.
  Player::pictureCountDict[7] = 42;
  Ops::AddPic(7, {9});
  EXPECT_EQ(Player::pictureCountDict[7], 42);
  Ops::AddPic(7, {4, 5, 6, 7});
  EXPECT_EQ(Player::pictureDic[7], (std::vector<std::int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(Player::pictureCountDict[7], 4);

  Ops::AddSinglePic(8, 11);
  EXPECT_EQ(Player::pictureDic[8], std::vector<std::int32_t>{11});
  EXPECT_EQ(Player::pictureCountDict[8], 1);
  // A piece already owned is ignored, so three calls leave two pieces and a count of 2.
  Ops::AddSinglePic(8, 11);
  Ops::AddSinglePic(8, 12);
  EXPECT_EQ(Player::pictureDic[8], (std::vector<std::int32_t>{11, 12}));
  EXPECT_EQ(Player::pictureCountDict[8], 2);

  // Asking for an unknown id inserts an empty entry, so this lookup changes pictureDic.
  EXPECT_TRUE(LuaCallVelk::GetPicsArr(9).empty());
  EXPECT_EQ(Player::pictureDic.count(9), 1u);  // created
  // Equal addresses show that the stored vector itself is returned; changes through it reach
  // Player.
  EXPECT_EQ(&LuaCallVelk::GetPicsArr(8), &Player::pictureDic[8]);
  Ops::AddPageInfo(8, 3);
  EXPECT_EQ(Ops::GetPageInfo(8), 3);
}

TEST_F(PlayerOperationsTest, CardIdBucketsInPreferences) {
  // The bucket is id / 200 + 1 in whole numbers: 199 gives 0 + 1, 200 gives 1 + 1, 400 gives 2 +
  // 1.
  for (const auto& [id, bucket] : std::vector<std::pair<int, int>>{{0, 1}, {199, 1}, {200, 2}, {399, 2}, {400, 3}})
    EXPECT_EQ(Ops::CardBucket(id), bucket) << id;
  Ops::L_SetcardDictId(199);
  Ops::L_SetcardDictId(3);
  // The repeated 3 must not be appended again. Each new id adds its digits and a $ to its bucket's
  // text.
  Ops::L_SetcardDictId(3);
  Ops::L_SetcardDictId(200);
  EXPECT_EQ(Player::l_cardCur, 2);
  EXPECT_EQ(engine::Prefs::GetString("l_cardDict1"), "199$3$");
  EXPECT_EQ(engine::Prefs::GetString("l_cardDict2"), "200$");

  // Emptying the dictionary in memory forces the next call to parse the stored text; the closing $
  // must not yield an empty id.
  Player::l_cardDict.clear();
  auto dict = Ops::L_GetcardDictId(1);
  ASSERT_TRUE(dict);
  EXPECT_EQ(*dict, (std::map<std::string, std::int32_t>{{"199", 1}, {"3", 1}}));
  EXPECT_EQ(Ops::L_GetcardDictId(5), std::nullopt);

  // A fresh run reads the stored bucket before deciding the id is new.
  Player::l_cardDict.clear();
  // Without that read, 3 would look new and the text would become 199$3$3$.
  Ops::L_SetcardDictId(3);
  EXPECT_EQ(engine::Prefs::GetString("l_cardDict1"), "199$3$");
}

TEST_F(PlayerOperationsTest, TutorialStepsStoredOnceWithOneEventEach) {
  sdk::CallRecord::Clear();
  Ops::AddGuideForLua("1");
  Ops::AddGuideForLua("2");
  Ops::AddGuideForLua("1");
  EXPECT_EQ(engine::Prefs::GetString("guideProgress"), "1,2");
  EXPECT_TRUE(Ops::IsGuideForContain("2"));
  EXPECT_FALSE(Ops::IsGuideForContain("3"));
  int events = 0;
  // The comparison adds 1 for a matching line, so the repeated step "1" must leave two events, not
  // three.
  for (const auto& line : sdk::CallRecord::Lines()) events += line.find("Rookie-Guide00") != std::string::npos;
  EXPECT_EQ(events, 2);
}

TEST_F(PlayerOperationsTest, PreferenceHelpers) {
  FreezeLocal(2026, 3, 4, 17);
  Ops::SetPlayerPrefsinfo("k", 12);
  EXPECT_EQ(Ops::GetPlayerPrefsinfo("k"), 12);
  EXPECT_EQ(engine::Prefs::GetInt(""), 17);
  EXPECT_EQ(Ops::GetPlayerPrefsinfo("missing"), 0);
  Ops::SetPlayerGuidePrefsinfo("g", "a,b");
  EXPECT_EQ(engine::Prefs::GetString("g"), "a,b");
}

// With nothing valid stored, the call writes today at once. With an earlier day stored, it answers
// true without writing, and only ResetMuchBingoState moves the marker on.
TEST_F(PlayerOperationsTest, MultiBingoMarkerOncePerCalendarDay) {
  FreezeLocal(2026, 5, 10, 23);
  EXPECT_TRUE(Ops::IsFirstMuchBingo());  // fresh: stores today
  EXPECT_EQ(engine::Prefs::GetString("IsFirstMuchBingo"), "2026-05-10");
  EXPECT_FALSE(Ops::IsFirstMuchBingo());  // same day
  FreezeLocal(2026, 5, 11, 0);
  EXPECT_TRUE(Ops::IsFirstMuchBingo());  // next day, an hour later
  EXPECT_TRUE(Ops::IsFirstMuchBingo());  // stays true until reset
  Ops::ResetMuchBingoState();
  EXPECT_EQ(engine::Prefs::GetString("IsFirstMuchBingo"), "2026-05-11");
  EXPECT_FALSE(Ops::IsFirstMuchBingo());

  engine::Prefs::SetString("IsFirstMuchBingo", "2026-06-01");  // in the future
  EXPECT_FALSE(Ops::IsFirstMuchBingo());
  // Wrong text, month 13, a day February lacks and unpadded numbers are each replaced by today's
  // date.
  for (const char* bad : {"yesterday", "2026-13-01", "2026-02-30", "2026-5-1"}) {
    engine::Prefs::SetString("IsFirstMuchBingo", bad);
    EXPECT_TRUE(Ops::IsFirstMuchBingo()) << bad;  // treated as missing
    EXPECT_EQ(engine::Prefs::GetString("IsFirstMuchBingo"), "2026-05-11") << bad;
  }
}

TEST_F(PlayerOperationsTest, TimeTexts) {
  // Whole days go in front of a dot: 90061 is 86400 + 3661, so 1.01:01:01. The smallest int is
  // 24855 days and 11648 seconds, a size that cannot be negated in 32 bits.
  for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
           {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {86400, "1.00:00:00"},
           {90061, "1.01:01:01"}, {-3725, "-01:02:05"}, {-90061, "-1.01:01:01"},
           {std::numeric_limits<std::int32_t>::min(), "-24855.03:14:08"}}) {
    EXPECT_EQ(Ops::GetDate(seconds), text) << seconds;
  }
  // Here hours do not roll over into days, so 360000 s is 100 hours, and fractions of a positive
  // time are cut off: 59.9 shows 59.
  for (const auto& [time, text] : std::vector<std::pair<float, std::string>>{
           {0.0f, "00:00:00"}, {59.9f, "00:00:59"}, {3725.5f, "01:02:05"}, {360000.0f, "100:00:00"},
           {86400.0f, "24:00:00"}, {-0.5f, "-01:59:59"}}) {
    EXPECT_EQ(Ops::GetTime(time), text) << time;
  }
}

TEST_F(PlayerOperationsTest, ShowAdsGoesThroughTheRegisteredHandler) {
  // With no handler registered the call only has to log and return.
  Ops::ShowAds();
  EXPECT_TRUE(log->Contains("ShowAds"));
  std::string placement;
  std::int32_t coolDown = 0;
  Ops::ShowAdsHandler = [&](const std::string& p, std::int32_t c) {
    placement = p;
    coolDown = c;
  };
  // The value is set after the handler was registered, so the cool-down is read when ShowAds runs.
  Player::RewardVideo_Ad1_interval1 = 90;
  Ops::ShowAds();
  EXPECT_EQ(placement, "Reward_daily");
  EXPECT_EQ(coolDown, 90);
}

}  // namespace
