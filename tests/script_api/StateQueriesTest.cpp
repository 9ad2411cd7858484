// The script API's queries and helpers: items, hall entries, the free-bonus time and time spans, the
// hall's two-digit numbers, resource and pack versions, sound on the root object, the log, the data
// folders and the tall-screen test, each called from a script the way the downloaded scripts call
// them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/csvAllVersionModel.h"
#include "config/csvItemModel.h"
#include "core/GameManager.h"
#include "core/LuaCallVelkRootObject.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Runtime.h"
#include "hall_ui/FreeBonusClock.h"
#include "network/GameManagerStatics.h"
#include "network/LuaCallVelkState.h"
#include "network/Player.h"
#include "scripting/LuaCallVelkEngine.h"
#include "script_api/ScriptApiWorld.h"

namespace {

using namespace bingo;
namespace fs = std::filesystem;

// Several tests freeze the clock or change the screen size, which are static engine state rather
// than members of the fixture. The changes would therefore reach the next test if nothing undid
// them.
class StateQueries : public scriptapitest::ScriptApiWorld {
 protected:
  // This also runs after a failed ASSERT has ended a test early, so the resets belong here and not
  // at the end of a test body. The base teardown comes last, once the engine statics are back.
  void TearDown() override {
    engine::Clock::UnfreezeNow();
    engine::Device::SetScreenSize(1920, 1080);
    ScriptApiWorld::TearDown();
  }
};

// Item 7 starts at 1, so the first use takes it to 0 and succeeds while the second finds 0 and
// fails. Item 8 has an entry holding 0 and item 9 has no entry; both answer false.
TEST_F(StateQueries, AnItemIsUsedOnlyWhileItsCountIsAtLeastOne) {
  Player::itemDict = {{7, 1}, {8, 0}};
  Run(R"(
    first = LuaCallVelk.UseOneItem(7)
    second = LuaCallVelk.UseOneItem(7)
    empty = LuaCallVelk.UseOneItem(8)
    unknown = LuaCallVelk.UseOneItem(9)
  )");
  EXPECT_TRUE(Global<bool>("first"));
  EXPECT_FALSE(Global<bool>("second"));
  EXPECT_FALSE(Global<bool>("empty"));
  EXPECT_FALSE(Global<bool>("unknown"));
  // Comparing the whole map catches two slips at once: a count taken down to -1, and a lookup
  // through operator[] that would insert key 9.
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{7, 0}, {8, 0}})) << "no count below 0, no entry made";
}

TEST_F(StateQueries, TheRoundsRanksCrossAsThePlayerStatesOwnMap) {
  Player::bingoRankDict = {{1, 3}};
  Run(R"(
    ranks = LuaCallVelk.GetBingoRank()
    ranks:Add(2, 7)
    firstRank = ranks[1]
  )");
  EXPECT_EQ(Player::bingoRankDict, (std::map<int32_t, int32_t>{{1, 3}, {2, 7}})) << "the script wrote the live map";
  EXPECT_EQ(Global<int>("firstRank"), 3);
  // Written after the script took its wrapper. The next chunk goes on using the global `ranks`
  // without asking for it again, so a copy made by GetBingoRank would still show two entries here.
  Player::bingoRankDict[3] = 9;
  Run("count = ranks.Count later = ranks[3]");
  EXPECT_EQ(Global<int>("count"), 3) << "and sees what C++ adds";
  EXPECT_EQ(Global<int>("later"), 9);
}

TEST_F(StateQueries, TheFreeBonusLooksAtHoursMinutesAndSecondsButNotAtDays) {
  // A fixed moment, frozen so that the distance between now and the target is exactly the one in
  // the row, however long the loop takes.
  const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 30);
  engine::Clock::FreezeNow(now);
  struct Case {
    const char* name;
    std::chrono::seconds ahead;
    bool due;
  };
  // The answer turns on what is left after whole days are dropped. 86400 seconds is 1 day
  // 00:00:00, which leaves nothing and counts as due; 86401 leaves one second and does not. A
  // target in the past is due as well.
  const std::vector<Case> cases = {
      {"in the past", std::chrono::seconds(-3600), true},
      {"now", std::chrono::seconds(0), true},
      {"30 seconds ahead", std::chrono::seconds(30), false},
      {"an hour ahead", std::chrono::seconds(3600), false},
      {"exactly one day ahead", std::chrono::seconds(86400), true},
      {"a day and a second ahead", std::chrono::seconds(86401), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player::TargetAwardTime = now + c.ahead;
    Run("due = LuaCallVelk.IsShowDailybonus()");
    EXPECT_EQ(Global<bool>("due"), c.due);
    // The hall's activity column reads the same test: its count-down runs exactly while no bonus is due.
    EXPECT_EQ(free_bonus::IsRunning(), !c.due);
  }
  // AddSecond counts from the present, not from the old target: the last row left the target at
  // now + 86401 seconds, yet the result is now + 90.
  Run("LuaCallVelk.AddSecond(90)");
  EXPECT_EQ(Player::TargetAwardTime, now + std::chrono::seconds(90));
  // 90 seconds is 1 minute and 30 seconds, so the bonus is no longer due.
  EXPECT_FALSE(LuaCallVelk::IsShowDailybonus());
}

TEST_F(StateQueries, ATimeSpanFromNowIsNegativeForAPastTime) {
  const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 30);
  engine::Clock::FreezeNow(now);
  // The parts add up to 172800 + 10800 + 240 + 5 = 183845 seconds, which is what TotalSeconds must
  // give, while Days to Seconds give the parts back one by one.
  Player::TargetAwardTime = now + std::chrono::seconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  // The frozen clock stands 10950 days after the epoch, late in December 1999, so the first of
  // January 1999 lies almost a year behind it and no time zone can turn the sign.
  Run(R"(
    local ahead = LuaCallVelk.GetTimeSpanFromNowWithTime(Player.TargetAwardTime)
    parts = string.format("%d %d %d %d %.0f", ahead.Days, ahead.Hours, ahead.Minutes, ahead.Seconds, ahead.TotalSeconds)
    local past = LuaCallVelk.GetTimeSpanFromNowWithTime(DateTime(1999, 1, 1, 0, 0, 0))
    pastSeconds = past.TotalSeconds
  )");
  EXPECT_EQ(Global<std::string>("parts"), "2 3 4 5 183845");
  EXPECT_LT(Global<double>("pastSeconds"), 0);
}

TEST_F(StateQueries, HallNumbersHaveAtLeastTwoDigits) {
  // The minus sign does not count towards the two digits: -5 becomes "-05", where a plain width of
  // two would give "-5". Longer numbers such as 123 are not cut.
  for (const auto& [num, text] : std::vector<std::pair<int, std::string>>{{5, "05"}, {12, "12"}, {123, "123"}, {-5, "-05"}, {0, "00"}}) {
    SCOPED_TRACE(num);
    Run("text = LuaCallVelk.GetHallLeftTimeStr(" + std::to_string(num) + ")");
    EXPECT_EQ(Global<std::string>("text"), text);
  }
}

TEST_F(StateQueries, IdsEntriesAndVersionsComeFromTheTablesAndTheRootStatics) {
  // 13 is missing but lies between 12 and 30, so the query has to look for the value itself and
  // not for a range.
  GameManagerStatics::hallEntryIdArr = {0, 12, 30};
  Player::gameId = 4;
  auto listed = std::make_shared<AllVersionModel>();
  listed->FileName = "Common/Icon/icon.respak";
  listed->Version = "1.0.7";
  // The row is filed under its own FileName, the same string the later chunk passes in to look the
  // version up.
  csvAllVersionModel::dict.Set(listed->FileName, listed);
  // The count and the first id are read before 99999 is added, so they can be compared with the
  // table's own keys below.
  Run(R"(
    entry12 = LuaCallVelk.IsHallEntryArrContainItem(12)
    entry13 = LuaCallVelk.IsHallEntryArrContainItem(13)
    gameId = LuaCallVelk.GetGameId()
    ids = LuaCallVelk.GetAllItemsID()
    idCount = ids.Count
    firstId = ids[0]
    ids:Add(99999)
    unlisted = LuaCallVelk.GetAllVersionPrefabVersion("Common/Nothing/nothing.respak")
  )");
  Run("listed = LuaCallVelk.GetAllVersionPrefabVersion(\"" + listed->FileName + "\")");
  EXPECT_TRUE(Global<bool>("entry12"));
  EXPECT_FALSE(Global<bool>("entry13"));
  EXPECT_EQ(Global<int>("gameId"), 4);
  const auto keys = csvItemModel::dict.Keys();
  // Stops the test here on an empty table, since front() on an empty vector is undefined.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(Global<int>("idCount"), static_cast<int>(keys.size()));
  EXPECT_EQ(Global<int>("firstId"), keys.front());
  EXPECT_FALSE(csvItemModel::dict.Contains(99999)) << "the id list is the script's own";
  EXPECT_EQ(LuaCallVelk::GetAllItemsID(), keys);
  EXPECT_EQ(Global<std::string>("listed"), listed->Version);
  // A pack without a row gets the lowest version as its answer instead of an error or an empty
  // string.
  EXPECT_EQ(Global<std::string>("unlisted"), "0.0.0");
}

// The same question is asked twice with the file planted in between, so an empty first answer must
// not be remembered.
TEST_F(StateQueries, APacksVersionIsEmptyUntilItsVersionFileIsThere) {
  Run("before = LuaCallVelk.LuaGetGameVersion(1)");
  EXPECT_EQ(Global<std::string>("before"), "");
  Plant("Game/Game1/HotfixMain.lua.txt", "version_code = { version = \"1.2.3\" }\n", false);
  Trust();
  Run("after = LuaCallVelk.LuaGetGameVersion(1)");
  EXPECT_EQ(Global<std::string>("after"), "1.2.3");
}

TEST_F(StateQueries, SoundGoesToTheRootObjectsChannelsAndWaitsForOne) {
  // The first argument picks the channel. The two short calls put a folder before the clip's name,
  // Audio/Game/ or Audio/Hall/, while a clip from a bundle keeps the name it has there.
  Run(R"(
    LuaCallVelk.ADDPlayAudio(1, "NumberChange_effect", false)
    LuaCallVelk.AddPlayHallAudio(2, "Click_effect", true)
    LuaCallVelk.LuaPlayAudioFromAssetBundle(0, "Game/Game1/Game1Res/game1res.respak", "Game1_bg_music", true)
  )");
  // ASSERT and not EXPECT, because the next line reads through the clip.
  ASSERT_TRUE(Channel(1)->clip);
  EXPECT_EQ(Channel(1)->clip->name, "Audio/Game/NumberChange_effect");
  ASSERT_TRUE(Channel(2)->clip);
  EXPECT_EQ(Channel(2)->clip->name, "Audio/Hall/Click_effect");
  EXPECT_TRUE(Channel(2)->loop);
  ASSERT_TRUE(Channel(0)->clip);
  EXPECT_EQ(Channel(0)->clip->name, "Game1_bg_music");
  EXPECT_TRUE(Channel(0)->IsPlaying());

  // Without a root object: nothing, one warning each.
  engine::DestroyNow(root);
  // The fixture's member is cleared too, so that nothing later reaches for the destroyed object.
  root = nullptr;
  log.Clear();
  Run(R"(
    LuaCallVelk.ADDPlayAudio(1, "NumberChange_effect", false)
    LuaCallVelk.AddPlayHallAudio(1, "Click_effect", false)
    LuaCallVelk.LuaPlayAudioFromAssetBundle(0, "Game/Game1/Game1Res/game1res.respak", "Game1_bg_music", true)
  )");
  EXPECT_EQ(log.Count("no root object"), 3);
}

TEST_F(StateQueries, TheLogLinesCarryTheTextAndTheTimeOfDay) {
  engine::Clock::FreezeNow(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 30) +
                           std::chrono::milliseconds(250));
  // Taken from the frozen clock, so the script's call a moment later formats the same instant.
  const std::string expected = engine::FormatTimeOfDay(engine::Clock::Ticks());
  Run(R"(
    LuaCallVelk.DebugLog("a line from a script")
    LuaCallVelk.DubugLogNowTime("GameMain", "update", 42)
  )");
  EXPECT_TRUE(log.Contains("a line from a script"));
  EXPECT_TRUE(log.Contains("文件:GameMain -方法:update-  第42行： " + expected)) << expected;
  // The 250 milliseconds set above show up as seven digits after the point, which proves that the
  // fraction is part of the line.
  EXPECT_NE(expected.find(".2500000"), std::string::npos) << expected;
}

TEST_F(StateQueries, FileTestsAnswerOnlyInsideTheDataFolders) {
  fs::create_directories(persistent / "Game/Game1");
  std::ofstream(persistent / "Game/Game1/here.txt") << "x";
  // This file exists, so a false answer for it comes from the folder rule and not from a missing
  // file.
  const fs::path outside = persistent.parent_path() / "outside.txt";
  std::ofstream(outside) << "x";
  const fs::path streaming = persistent.parent_path() / "streaming";
  fs::create_directories(streaming);
  std::ofstream(streaming / "shipped.txt") << "x";
  // The streaming folder is static engine state; the old value is kept and put back at the end of
  // the test.
  const fs::path savedStreaming = engine::Folders::Streaming();
  engine::Folders::SetStreaming(streaming);
  const std::string assets = LuaCallVelk::GetAssetsPath();
  EXPECT_EQ(assets, persistent.string());
  struct Case {
    std::string path;
    bool exists;
    bool refused;
  };
  // Paths are judged after their ".." steps are resolved: one that climbs out is refused, one that
  // comes back inside is answered. A folder is not a file and gives false without a refusal. A
  // relative path is refused even though the file it means is there.
  const std::vector<Case> cases = {
      {assets + "/Game/Game1/here.txt", true, false},
      {assets + "/Game/Game1/missing.txt", false, false},
      {assets + "/Game/Game1", false, false},
      {(streaming / "shipped.txt").string(), true, false},
      {outside.string(), false, true},
      {assets + "/../outside.txt", false, true},
      {assets + "/Game/../../outside.txt", false, true},
      {assets + "/Game/../Game/Game1/here.txt", true, false},
      {"Game/Game1/here.txt", false, true},
      {"/etc/passwd", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    lua_State* L = ScriptEnv::Shared().L();
    // The path goes in as a value with its length instead of being pasted into the script text, so
    // no character in it needs escaping.
    lua_pushlstring(L, c.path.data(), c.path.size());
    lua_setglobal(L, "probe");
    Run("found = LuaCallVelk.FileExists(probe)");
    EXPECT_EQ(Global<bool>("found"), c.exists);
    EXPECT_EQ(log.Count("FileExists: refused"), c.refused ? 1 : 0);
  }
  Run("path = LuaCallVelk.GetAssetsPath()");
  EXPECT_EQ(Global<std::string>("path"), assets);
  engine::Folders::SetStreaming(savedStreaming);
}

TEST_F(StateQueries, ATallScreenCountsAsOneWithANotch) {
  struct Case {
    int width, height;
    bool tall;
  };
  // The test is width over height with 2 as the limit: 2160/1080 is exactly 2 and counts,
  // 2159/1080 falls just short, and the portrait screen gives 0.5.
  for (const Case& c : std::vector<Case>{{2160, 1080, true}, {1920, 1080, false}, {2159, 1080, false}, {1080, 2160, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine::Device::SetScreenSize(c.width, c.height);
    engine::Runtime::RunFrames(1);
    Run("tall = LuaCallVelk.CheckIsLiuHai()");
    EXPECT_EQ(Global<bool>("tall"), c.tall);
  }
}

}  // namespace
