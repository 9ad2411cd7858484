// What the scripts see of the player operations and of the map, level and bet tables: the sample
// tables loaded for real, real preference files, and the same objects on both sides of the bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvLevelModel.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "network/Player.h"
#include "network/PlayerTableLink.h"
#include "scripting/bind/EngineHandles.h"
#include "support/ScriptFixture.h"
#include "support/TableFixture.h"

namespace bingo {
namespace {

// Runs Lua chunks against the bound Player, LuaCallVelk and csv model tables, then compares what
// the script saw with the C++ statics behind them. Each test starts from sample tables copied into
// the data folder, a real preference file and newly read models, and TearDown closes and resets
// these again. Checks inside a chunk are Lua asserts, which reach gtest as the error text of Run;
// values that C++ must compare are left in Lua globals and fetched with Eval.
class PlayerTableBindings : public testsupport::ScriptWorld {
 protected:
  // The order matters: the base fixture comes first because persistent is used below, and the
  // files must be in persistent/config before the three ReadFromCSV calls. copy_file fails on a
  // target that already exists, so each test needs a new data folder.
  void SetUp() override {
    ScriptWorld::SetUp();
    RegisterEngineBindings();
    TableRegistry::ResetAll();
    std::filesystem::create_directories(persistent / "config");
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::TableFixture::SampleTablesFolder()))
      std::filesystem::copy_file(entry.path(), persistent / "config" / entry.path().filename());
    ASSERT_TRUE(engine::Prefs::Open(persistent / "prefs.sqlite"));
    InstallPlayerTableLink();
    csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
    csvLevelModel::ReadFromCSV("/config/Mod_Level.csv");
    csvBetChangeModel::ReadFromCSV("/config/Mod_BetChange.csv");
  }
  void TearDown() override {
    engine::Prefs::Close();
    TableRegistry::ResetAll();
    ScriptWorld::TearDown();
  }
  void ExpectRuns(std::string_view lua) {
    auto r = Run(lua);
    EXPECT_TRUE(r) << r.error;
  }
  // The error a chunk raises; empty when it runs through.
  std::string ErrorOf(std::string_view lua) {
    auto r = Run(lua);
    return r ? std::string() : r.error;
  }
};

TEST_F(PlayerTableBindings, PictureOperationsChangeThePlayerState) {
  // Picture 10 is added twice but counted once: {0, 1, 2} plus 10 gives 4. The later owned:Add(11)
  // goes through the list handed to the script and still ends up in pictureDic, so that list is no
  // copy.
  ExpectRuns(R"(
    Player.AddPic(7, {0, 1, 2})
    Player.AddSinglePic(7, 10)
    Player.AddSinglePic(7, 10)
    assert(Player.pictureCountDict[7] == 4)
    local owned = Player.GetPicsArr(7)
    owned:Add(11)
    assert(Player.GetPageInfo(7) == 1)
    Player.AddPageInfo(7, 2)
    assert(Player.GetPageInfo(7) == 2)
    local fresh = LuaCallVelk.GetPicsArr(8)
    assert(fresh.Count == 0)
  )");
  EXPECT_EQ(Player::pictureDic.at(7), (std::vector<std::int32_t>{0, 1, 2, 10, 11}));
  // Asking for the pictures of 8 is enough to create its entry.
  EXPECT_TRUE(Player::pictureDic.count(8));
  EXPECT_EQ(Player::picturePageDic.at(7), 2);

  // Level 1 is 3 x 4: rows 0 and 1 are complete once 10, 11, 12, 13 and 0..3 are owned.
  Player::pictureDic[1] = {0, 1, 2, 3, 10, 11, 12, 13, 20};
  // A picture number is row times 10 plus column, so 20 on its own leaves row 2 unfinished. The
  // unknown level 999 gives nil for its dimensions but an empty list for its finished rows.
  ExpectRuns(R"(
    local rc = LuaCallVelk.GetPicRowsAndColumns(1)
    assert(rc.Count == 2 and rc[0] == 3 and rc[1] == 4)
    assert(LuaCallVelk.GetPicRowsAndColumns(999) == nil)
    local rows = Player.GetFinshRow(1)
    assert(rows.Count == 2 and rows[0] == 0 and rows[1] == 1)
    assert(Player.GetFinshRow(999).Count == 0)
  )");
}

TEST_F(PlayerTableBindings, PageChangesReachTheSharedRowAndBadPagesAreScriptErrors) {
  // row is fetched before the refresh and shows the new page's 4 x 5 afterwards, so the change is
  // made in the shared row itself.
  ExpectRuns(R"(
    local row = csvBigMapModel.GetBigMapData(2)
    Player.RefreshPageInfo(row, 2)
    assert(row.RowsAndColumns[0] == 4 and row.RowsAndColumns[1] == 5)
    assert(csvBigMapModel.scaleID[2] == 20)
    assert(row.Ticket_rewards == 8)
  )");
  EXPECT_EQ(csvBigMapModel::GetBigMapData(2)->RowsAndColumns, (std::vector<std::int32_t>{4, 5}));
  // Page 0 must fail without a partial write: the dimensions and scaleID keep the values of page
  // 2.
  const std::string error = ErrorOf("Player.RefreshPageInfo(csvBigMapModel.GetBigMapData(2), 0)");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(csvBigMapModel::GetBigMapData(2)->RowsAndColumns, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvBigMapModel::scaleID.Get(2), 20);
}

TEST_F(PlayerTableBindings, CardDictionaryGuideAndPreferences) {
  // 90061 seconds are 86400 + 3600 + 60 + 1, hence one day and 01:01:01; 59.9 is cut to 59 and not
  // rounded up to a minute.
  ExpectRuns(R"(
    assert(Player.L_GetcardDictId(1) == nil)
    Player.L_SetcardDictId(199)
    Player.L_SetcardDictId(200)
    Player.L_SetcardDictId(199)
    local d = Player.L_GetcardDictId(1)
    assert(d["199"] == 1 and d["200"] == 2)
    Player.AddGuideForLua("2")
    assert(Player.IsGuideForContain("2") and not Player.IsGuideForContain("3"))
    Player.SetPlayerPrefsinfo("coins", 42)
    assert(Player.GetPlayerPrefsinfo("coins") == 42 and Player.GetPlayerPrefsinfo("none") == 0)
    Player.SetPlayerGuidePrefsinfo("step", "intro")
    assert(Player.GetDate(90061) == "1.01:01:01")
    assert(Player.GetTime(59.9) == "00:00:59")
    assert(type(Player.IsFirstMuchBingo()) == "boolean")
  )");
  // Id 199 was set twice but is stored once. The number an id maps to is also the suffix of its
  // preference key: 200 maps to 2 and sits in l_cardDict2.
  EXPECT_EQ(engine::Prefs::GetString("l_cardDict1"), "199$");
  EXPECT_EQ(engine::Prefs::GetString("l_cardDict2"), "200$");
  EXPECT_EQ(engine::Prefs::GetString("guideProgress"), "2");
  EXPECT_EQ(engine::Prefs::GetString("step"), "intro");
}

TEST_F(PlayerTableBindings, ScreenCoordinateTakesTheCanvasComponent) {
  auto* canvasObject = engine::SceneObject::Create("Overlay", nullptr, true);
  auto* canvas = canvasObject->Add<engine::Canvas>();
  canvas->FitToScreen();
  auto* marker = engine::SceneObject::Create("Marker");
  marker->GetTransform().SetPosition({700, 300, 0});
  const engine::Vector2 expected = Player::GetScreenCoordinate(canvas, marker);
  ExpectRuns(R"(
    point = Player.GetScreenCoordinate(SceneObject.Find("Overlay"):Get("Canvas"), SceneObject.Find("Marker"))
  )");
  EXPECT_FLOAT_EQ(Eval<float>("point.x"), expected.x);
  EXPECT_FLOAT_EQ(Eval<float>("point.y"), expected.y);
  // The marker gets a real Camera so that the script passes an existing component of the wrong
  // type, not nil.
  marker->Add<engine::Camera>();
  EXPECT_NE(ErrorOf(R"(Player.GetScreenCoordinate(SceneObject.Find("Marker"):Get("Camera"), SceneObject.Find("Marker")))")
                .find("is no Canvas"),
            std::string::npos);
}

TEST_F(PlayerTableBindings, MapTableRowsAreTheTablesOwnObjectsInTableOrder) {
  // rawequal ignores any __eq metamethod, so it proves that both lookups return one Lua object.
  // order is not local, so it outlives the chunk and Eval can read it below.
  ExpectRuns(R"(
    local row = csvBigMapModel.GetBigMapData(1)
    assert(rawequal(row, csvBigMapModel.dict[1]))
    assert(row.Name == "Level 1" and row.Level_unlock == 1 and row.IconAnimationABPath == "Common/Map/map.respak")
    assert(row.Mark_expDic[1] == 1 and row.Mark_expDic[8] == 8 and row.Ticket_costDic[4] == 40)
    local ids = {}
    for id, model in pairs(csvBigMapModel.dict) do ids[#ids + 1] = id; assert(model.Id == id) end
    assert(#ids == csvBigMapModel.GetBigMapCount() and #csvBigMapModel.dict == #ids)
    order = table.concat(ids, ",")
    assert(csvBigMapModel.GetLastOpenGameId(1) == 1)
    assert(csvBigMapModel.GetModelWithNumber(100).Id == 100)
    assert(csvBigMapModel.gameId_halloweenIdDic[3] == 100)
    assert(csvBigMapModel.GetBigMapData(12345) == nil)
    assert(csvBigMapModel.GetCompleteRewardArr(12345) == nil)
    local complete = csvBigMapModel.GetCompleteRewardArr(1)
    assert(complete[0].Type == 4001 and complete[0].Num == 100)
    local progress = csvBigMapModel.GetRowProgressRewardArr(1, 1)
    assert(progress.Count == 2 and progress[0].Id == 2001)
    assert(csvBigMapModel.GetRowProgressRewardArr(1, 9) == nil)
  )");
  // Built in the iteration order of the C++ dict, so pairs must walk the rows in that same order
  // and not merely find the same ids.
  std::string expected;
  for (const auto& [id, model] : csvBigMapModel::dict) expected += (expected.empty() ? "" : ",") + std::to_string(id);
  EXPECT_EQ(Eval<std::string>("order"), expected);
  // Scripts can replace neither a row nor the dict itself.
  EXPECT_NE(ErrorOf("csvBigMapModel.dict[1] = csvBigMapModel.dict[2]"), "");
  EXPECT_NE(ErrorOf("csvBigMapModel.dict = nil"), "");
  EXPECT_EQ(csvBigMapModel::GetBigMapData(1)->Id, 1);
}

TEST_F(PlayerTableBindings, LevelAndBetLookups) {
  // A level past the end of the table, such as 500, gives the row of level 20. Each bet is written
  // as its id, Unlock_level and Bet_num, so 2:10x3 is bet 2 with unlock level 10 and number 3.
  ExpectRuns(R"(
    local one = csvLevelModel.GetLevelData(1)
    assert(one.Upgrade_exp == 100 and one.AwardsArr.Count == 2 and one.AwardsArr[0][4001] == 50)
    assert(rawequal(csvLevelModel.GetLevelDataMax(500), csvLevelModel.dict[20]))
    assert(csvLevelModel.GetMark_exp(2)[1] == 4)
    local bets = {}
    for id, bet in pairs(csvBetChangeModel.dict) do bets[#bets + 1] = id .. ":" .. bet.Unlock_level .. "x" .. bet.Bet_num end
    betList = table.concat(bets, " ")
    assert(csvBetChangeModel.GetBetChangeData(9) == nil)
    cells = CsvMgr.GetRow('a,"b,c",d', 3)
  )");
  EXPECT_EQ(Eval<std::string>("betList"), "0:1x1 1:5x2 2:10x3 3:20x4");
  EXPECT_EQ(Eval<std::vector<std::string>>("cells"), CsvMgr::GetRow("a,\"b,c\",d", 3));
}

}  // namespace
}  // namespace bingo
