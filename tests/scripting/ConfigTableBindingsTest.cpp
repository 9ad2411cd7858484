// The scripts' view of every table class: the whole sample load list loaded through the registry,
// then each class's lookups, records and static maps read from Lua and compared with the C++ side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "config/CsvMod_BGModel.h"
#include "config/csvAllVersionModel.h"
#include "config/csvDailyBonusModel.h"
#include "config/csvIpModel.h"
#include "config/csvItemModel.h"
#include "config/csvShopModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "config/csvconfig_robot_info.h"
#include "config/LoadJsonManager.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Web.h"
#include "network/PlayerTableLink.h"
#include "scripting/bind/EngineHandles.h"
#include "support/HttpServer.h"
#include "support/ScriptFixture.h"
#include "support/TableFixture.h"

namespace bingo {
namespace {

// Gives each test freshly loaded tables. The table classes keep their data in statics that outlive
// a test, so they are reset both before loading and after the test.
class ConfigTableBindings : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    TableRegistry::ResetAll();
    std::filesystem::create_directories(persistent / "config");
    // The sample tables are copied into the test's own persistent folder, where the "/config/..."
    // paths below are resolved. copy_file throws if a target already exists, so the folder must
    // start without these files.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::TableFixture::SampleTablesFolder()))
      std::filesystem::copy_file(entry.path(), persistent / "config" / entry.path().filename());
    InstallPlayerTableLink();
    // LoadCSVControl.csv is itself a table: each of its rows names another table to load, and they
    // are loaded in row order.
    for (const CsvRow& row : *CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv")) {
      const TableLoadResult result = TableRegistry::LoadRow(row);
      // Stops at the first table that fails and names its row, since later lookups would only fail
      // in less obvious ways.
      ASSERT_EQ(result.outcome, TableLoadOutcome::Loaded) << row.At(0);
    }
    // Start-up reads these two before the load list.
    csvIpModel::ReadFromCSV("/config/Mod_Ip.csv");
    csvAllVersionModel::ReadFromCSV("/config/AllVersion.csv");
  }
  void TearDown() override {
    // Tables are cleared while the script world still exists, before the base class takes it down.
    TableRegistry::ResetAll();
    ScriptWorld::TearDown();
  }
};

TEST_F(ConfigTableBindings, EveryClassAnswersItsLookupsFromLua) {
  struct Case {
    const char* lua;  // an expression whose tostring is compared
    std::string expected;
  };
  // Literal expectations pin the sample data, while those taken from C++ follow it. Several rows
  // fix a convention: arr[6].Day is 7, so lists count from zero; 'bob-22' gives -1, so names are
  // case-sensitive and a miss there is not nil; the version table knows 'config/Mod_Level.csv' but
  // not the same path with a leading slash.
  const Case cases[] = {
      {"csvItemModel.GetItemData(2001).Name", csvItemModel::GetItemData(2001)->Name},
      {"csvItemModel.GetItemData(2001).card_DaubRate_dict[4]", "6#12"},
      {"csvItemModel.GetItemData(2002).Value_AB", "nil"},
      {"csvItemModel.GetItemData(2001).Value_AB[1]", "2"},
      {"csvItemModel.GetItemOddsData(2001, 8)", "4#8"},
      {"csvItemModel.GetPayoutState_Factorint(2001, 2)", "2.0"},
      {"csvItemModel.GetItemData(1)", "nil"},
      {"csOpeningItemsModel.GetOpeningItemsId(4) ~= nil", "true"},
      {"csvBingoRateModel.dict.Count", "3"},
      {"csvWinRateToolsModel.GetWinRateToolsModel(99)", "nil"},
      {"csvconfig_robot_info.GetNameAll()[0]", "Amy_01"},
      {"csvconfig_robot_info():Gethead_frame('Bob-22')", "2"},
      {"csvconfig_robot_info():Gethead_frame('bob-22')", "-1"},
      {"csvconfig_robot_info.dict['Amy_01'].head_url", "robot_amy"},
      {"csvUserBehaviorModel.GetItemData(1, 2).Value", "2.5"},
      {"csvMod_Rank_ScoreChange.GetScore_change(2)[1]", "10"},
      {"csvMod_Rank_ScoreChange.GetScore_change(99)", "nil"},
      {"csvMod_Rank_TournamentAwards.dict.Count", "5"},
      {"Mod_FestivalEvent.GetMod_OpeningItems(1)[0]", "2001"},
      {"Mod_FestivalEvent.GetFestivalEventModell(1).Name", "Halloween Festival"},
      {"csvSystemUIBtnModel.GetItemData(1).ShowPrefab", "UIShop"},
      {"csvSystemUIBtnModel.GetItemData(1).Config_type == SystemUIConfigType.SystemUIConfigType_None", "true"},
      {"csvSystemUIBtnModel.GetItemData(2).LimitedTimeLuckyPpackageModelArr[0].appearPercent", "30"},
      {"rawequal(csvSystemUIBtnModel.GetItemData(2), csvSystemUIBtnModel.dict[2])", "true"},
      {"csvShopModel.dict[1].Product", "com.bingo.tickets1"},
      {"csvShopModel.dict.Count", std::to_string(csvShopModel::dict.Size())},
      {"csvIpModel.GetFirstModel().Id", "1"},
      {"csvAllVersionModel.GetItemData('config/Mod_Level.csv').Version", "1.0.0"},
      {"csvAllVersionModel.GetItemData('/config/Mod_Level.csv')", "nil"},
      {"csvNextVersionModel.dict.Count", "3"},
      {"csvActiveBtnModel.dict:Keys()[2]", "3"},
      {"csvPetCardModel.dict.Count", "12"},
      {"csvVipModel.GetVipData(5) ~= nil", "true"},
      {"csvDailyChallengesModel.typeS.Count", "4"},
      {"#csvDailyBonusModel.arr", std::to_string(csvDailyBonusModel::arr->size())},
      {"csvDailyBonusModel.arr[6].Day", "7"},
      {"csvDailyBonusModel.arr[0]:Keys()[2]", "Awards_two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lua);
    // tostring lets nil, booleans, numbers and strings share one comparison. It also keeps Lua's
    // number kinds apart: a float prints as "2.0", an integer as "2".
    EXPECT_EQ(Eval<std::string>(std::string("tostring(") + c.lua + ")"), c.expected);
  }
}

TEST_F(ConfigTableBindings, StaticMapsWalkInTableOrderAndRefuseWrites) {
  // Walks the map with pairs and joins "name=head_frame" entries by commas. The global starts as a
  // table and ends as the joined string that is read back below.
  ASSERT_TRUE(Run(R"(
    names = {}
    for name, robot in pairs(csvconfig_robot_info.dict) do names[#names + 1] = name .. "=" .. robot.head_frame end
    names = table.concat(names, ",")
  )"));
  std::string expected;
  // Builds the same string from the C++ map in its own iteration order, with a comma before every
  // entry but the first. Comparing whole strings therefore checks order as well as content.
  for (const auto& [name, robot] : csvconfig_robot_info::dict)
    expected += (expected.empty() ? "" : ",") + name + "=" + std::to_string(robot->head_frame);
  EXPECT_EQ(Eval<std::string>("names"), expected);
  // Three kinds of write: an entry inside a map, a whole map, and a single static value. Each must
  // raise a script error instead of changing data that C++ shares.
  for (const char* write : {"csvShopModel.dict1[1] = 'x'", "csvItemModel.dict = nil", "csvShopModel.LuckyMode = nil"}) {
    SCOPED_TRACE(write);
    EXPECT_FALSE(Run(write));
  }
}

TEST_F(ConfigTableBindings, ScriptsLoadTheBackgroundTableThemselves) {
  // The first assertion shows that the load list did not bring this table in; the script then
  // loads it with ReadFromCSV, without giving a path, and C++ sees the same record.
  ASSERT_TRUE(Run("assert(CsvMod_BGModel.GetBGModel(1) == nil); CsvMod_BGModel.ReadFromCSV()"));
  ASSERT_NE(CsvMod_BGModel::GetBGModel(1), nullptr);
  EXPECT_EQ(Eval<std::string>("CsvMod_BGModel.GetBGModel(1).BGname"), CsvMod_BGModel::GetBGModel(1)->BGname);
}

// Item 2001 answers "4#8" for 8 cards in the lookup test; asking for 3 must fail the script call
// and not bring down the process.
TEST_F(ConfigTableBindings, LookupErrorsBecomeScriptErrors) {
  // A card count the item has no rate for is reported to the caller as a table error.
  auto r = Run("csvItemModel.GetItemOddsData(2001, 3)");
  EXPECT_FALSE(r);
}

TEST_F(ConfigTableBindings, ScriptsAskForANoticeAndAreCalledBackOnceItIsStored) {
  // Both registrations come before the script runs, because it needs SceneObject and must be able
  // to get LoadJsonManager by name.
  RegisterEngineBindings();
  LoadJsonManager::Register();
  testsupport::HttpServer server;
  server.Body("/notice.json", R"({"isOpen":"1","msg":"Maintenance at 10:00"})");
  // Valid JSON, but an array where the notice is an object, so the request succeeds while no
  // notice can be stored.
  server.Body("/list.json", R"(["isOpen","1"])");
  engine::SceneObject::Create("Notices")->Add<LoadJsonManager>();
  engine::Runtime::RunFrames(1);
  // The server's addresses are known only at run time, so they are passed in as Lua globals.
  lua_pushstring(L(), server.Url("/notice.json").c_str());
  lua_setglobal(L(), "good");
  lua_pushstring(L(), server.Url("/list.json").c_str());
  lua_setglobal(L(), "bad");
  // The callbacks add different amounts so that one total tells them apart: 1 means only the good
  // one ran, 100 only the bad one, 101 both.
  ASSERT_TRUE(Run(R"(
    calls = 0
    local notices = SceneObject.Find("Notices"):Get("LoadJsonManager")
    assert(notices:GetModel(good) == nil)
    notices:GetJsonWithUrl(good, function() calls = calls + 1 end)
    notices:GetJsonWithUrl(bad, function() calls = calls + 100 end)
  )"));
  // Counting requests is not enough: a request reaches the server before its reply is handled.
  // Waiting until no routine is running as well means both replies have been dealt with.
  ASSERT_TRUE(engine::Runtime::RunUntil(
      [&] {
        engine::Web::WaitForActivity(5);
        return server.Requests("/notice.json") + server.Requests("/list.json") == 2 &&
               engine::SceneObject::FindGlobal("Notices")->Get<LoadJsonManager>()->RunningRoutineCount() == 0;
      },
      60.0));
  EXPECT_EQ(Eval<int>("calls"), 1);
  EXPECT_EQ(Eval<std::string>(R"(SceneObject.Find("Notices"):Get("LoadJsonManager"):GetModel(good).msg)"),
            "Maintenance at 10:00");
  // The bad address stays without a model, which agrees with its callback never having been
  // called.
  EXPECT_EQ(Eval<std::string>(R"(tostring(SceneObject.Find("Notices"):Get("LoadJsonManager"):GetModel(bad)))"),
            "nil");
  // Cancelled here, while the local server is still alive; it is destroyed when the test returns.
  engine::Web::CancelAll();
}

}  // namespace
}  // namespace bingo
