// The sample tables of content/tables: their file form, the whole load list through the registry, and
// one check per table class on its sample.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "config/CsvMgr.h"
#include "engine/base/ValueRules.h"
#include "config/CsvMod_BGModel.h"
#include "config/TableRegistry.h"
#include "config/csOpeningItemsModel.h"
#include "config/csvAchievementModel.h"
#include "config/csvActiveBtnModel.h"
#include "config/csvAllVersionModel.h"
#include "config/csvAttributeModel.h"
#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvBingoRateModel.h"
#include "config/csvBottomGameBtnModel.h"
#include "config/CsvActivity_PiggyBankModel.h"
#include "config/csvconfig_robot_info.h"
#include "config/csvDailyBonusModel.h"
#include "config/csvDailyChallengesModel.h"
#include "config/csvIpModel.h"
#include "config/csvItemModel.h"
#include "config/csvLevelModel.h"
#include "config/csvLotteryModel.h"
#include "config/csvMod_Activity.h"
#include "config/csvMod_Rank_ScoreChange.h"
#include "config/csvMod_Rank_TournamentAwards.h"
#include "config/csvNextVersionModel.h"
#include "config/csvPetCardModel.h"
#include "config/csvPetSystemModel.h"
#include "config/csvRewardModel.h"
#include "config/csvScratchTicketModel.h"
#include "config/csvShopModel.h"
#include "config/csvSystemPlayBtnModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "config/csvUserBehaviorModel.h"
#include "config/csvVipModel.h"
#include "config/csvWinRateToolsModel.h"
#include "config/Mod_FestivalEvent.h"
#include "support/TableFixture.h"

namespace {

using namespace bingo;

// Binary mode hands back the bytes as stored; a text-mode stream on Windows would turn "\r\n" into
// "\n" and hide what the line-end checks look for. A file that cannot be opened reads as an empty
// string, which the caller's non-empty assert then reports.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits the raw bytes by hand instead of going through CsvMgr, so the checks concern the stored
// form of a table and not what the reader makes of it. The directory walk does not enter
// subfolders.
TEST(SampleTableFiles, CrLfOnlyNoByteOrderMarkFullWidth) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TableFixture::SampleTablesFolder())) {
    if (entry.path().extension() != ".csv") continue;
    ++files;
    const std::string text = ReadAll(entry.path());
    const std::string name = entry.path().filename().string();
    ASSERT_FALSE(text.empty()) << name;
    // substr shortens itself at the end of the text, so a file of fewer than three bytes raises no
    // range error here. The three bytes are the UTF-8 byte-order mark, which would otherwise stick
    // to the first column's name.
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    // start is the offset of the next unread line, and the first line fixes columns for the rest
    // of the file. The loop ends when the last "\r\n" stops exactly at text.size().
    std::size_t columns = 0, lineNo = 0, start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      // This has to be a fatal check: with end at npos, end + 2 wraps round to 1 and the loop
      // would start over near the top of the file without ever finishing.
      ASSERT_NE(end, std::string::npos) << name;
      std::string line = text.substr(start, end - start);
      ++lineNo;
      // The split looks for the pair "\r\n", so a lone "\r" or "\n" stays inside the piece and is
      // caught here.
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name << " line " << lineNo;
      EXPECT_FALSE(line.empty()) << name << " line " << lineNo;
      // On an empty line, line[0] is the terminating null character, so the index stays in range
      // after the check above has reported the line.
      EXPECT_NE(line[0], ',') << name << " line " << lineNo;
      // One cell more than there are commas: "1,,0" has two commas and three cells. Quotes get no
      // special treatment, so a comma inside a cell would count as a separator and break the width
      // check.
      const std::size_t cells = std::count(line.begin(), line.end(), ',') + 1;
      if (lineNo == 1) columns = cells;
      EXPECT_EQ(cells, columns) << name << " line " << lineNo;
      start = end + 2;
    }
  }
  // Adding or removing a sample table means changing this number together with the 33 in
  // FixedPathTablesAndTheVersionList, which counts the same files without the version list.
  EXPECT_EQ(files, 34);
}

// Gives a test the sample tables and a player link but loads nothing: a test calls LoadAll, or a
// loader of its own choice, before it looks anything up.
class SampleTables : public testsupport::TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    CopySampleTables();
    // The link has to be in place before a test loads the tables, because MapTable reads the pages
    // and the event link back from it after LoadAll.
    link = InstallMemoryLink();
  }

  // Loads the whole load list; every row must load.
  void LoadAll() {
    auto list = CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv");
    // A fatal assert leaves this helper, not the test that called it. After a failure here the
    // test body carries on, so its later failures may be mere results of the first one; read the
    // first message.
    ASSERT_FALSE(list->empty());
    for (CsvRow row : *list) {
      // LoadRow reports a failure in its result, and error is filled for the Failed outcome but
      // not, for instance, for a missing file. That is why the message tests error before calling
      // what().
      auto result = TableRegistry::LoadRow(row);
      ASSERT_EQ(result.outcome, TableLoadOutcome::Loaded)
          << *row.Get("CSVModel") << ": " << (result.error ? result.error->what() : "not loaded");
    }
  }

  // Shared with the table code: tests write the player's offer values into it and read back what
  // loading stored there.
  std::shared_ptr<testsupport::MemoryPlayerLink> link;
};

// Compares the load list with the registry in both directions: a registered class without a row
// and a row naming a class outside the registry both make the sets differ.
TEST_F(SampleTables, LoadListNamesEveryRegisteredClassOnceAndLoadsWithoutError) {
  LoadAll();
  // This is the text logged when a table's file is not found, as
  // MissingFileLogsStoresNothingAndReturns in TableLoadingTest.cpp shows.
  EXPECT_FALSE(log->Contains("找不到配置文件"));
  std::set<std::string> listed;
  // The pointer returned here is not kept. The rows last through the loop because the row cache
  // holds on to the lists it has read.
  for (CsvRow row : *CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv")) listed.emplace(*row.Get("CSVModel"));
  std::set<std::string> expected;
  // These three classes do not take part in the load list; the next test calls their loaders
  // directly. A further class loaded that way has to be added to this condition.
  for (const auto& c : TableRegistry::Classes())
    if (c.name != "csvAllVersionModel" && c.name != "csvIpModel" && c.name != "CsvMod_BGModel")
      expected.emplace(c.name);
  EXPECT_EQ(listed, expected);
}

// Runs without LoadAll, since none of its three tables comes from the load list.
TEST_F(SampleTables, FixedPathTablesAndTheVersionList) {
  csvAllVersionModel::ReadFromCSV("/config/AllVersion.csv");
  auto version = csvAllVersionModel::GetItemData("config/Mod_BigMap.csv");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->Version, "1.0.0");
  EXPECT_EQ(version->ABManifestName, "");
  // The key must match the listed path exactly: a leading slash or another letter case finds
  // nothing.
  EXPECT_EQ(csvAllVersionModel::GetItemData("/config/Mod_BigMap.csv"), nullptr);
  EXPECT_EQ(csvAllVersionModel::GetItemData("config/mod_bigmap.csv"), nullptr);
  // Every table file but the version list itself is listed.
  EXPECT_EQ(csvAllVersionModel::dict.Size(), 33u);

  csvIpModel::ReadFromCSV("/config/Mod_Ip.csv");
  // "First" means the row with Id 1, not the top row. The sample puts Id 2 on top so that the two
  // readings give different answers.
  ASSERT_NE(csvIpModel::GetFirstModel(), nullptr);
  EXPECT_EQ(csvIpModel::GetFirstModel()->Id, 1);
  EXPECT_EQ(csvIpModel::dict.begin()->first, 2);  // the first row is Id 2
  EXPECT_EQ(csvIpModel::GetFirstModel()->HallPort, 47001);
  EXPECT_EQ(csvIpModel::GetFirstModel()->iconUrl, "http://127.0.0.1:47002/bingo/icons/");

  // This loader takes no path and picks its own file, unlike the two above.
  CsvMod_BGModel::ReadFromCSV();
  ASSERT_NE(CsvMod_BGModel::GetBGModel(2), nullptr);
  EXPECT_EQ(CsvMod_BGModel::GetBGModel(2)->Level, "LevelBG_Halloween");
  // An optional column reads as nullopt here, whereas ABManifestName above comes back as an empty
  // text. Callers have to tell the two forms apart.
  EXPECT_EQ(CsvMod_BGModel::GetBGModel(2)->SaleInterface, std::nullopt);
  EXPECT_EQ(CsvMod_BGModel::GetBGModel(3), nullptr);
}

TEST_F(SampleTables, MapTable) {
  LoadAll();
  auto row1 = csvBigMapModel::GetBigMapData(1);
  ASSERT_NE(row1, nullptr);
  using Counts = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Copying the map into a vector of pairs makes the comparison depend on order as well as
  // content, so entries that come out in another order than the cell's fail too.
  auto entries = [](const engine::OrderedMap<std::int32_t, std::int32_t>& m) { return Counts(m.begin(), m.end()); };
  EXPECT_EQ(entries(row1->Ticket_costDic), (Counts{{1, 10}, {2, 20}, {4, 40}, {8, 80}}));
  EXPECT_EQ(entries(row1->Mark_expDic), (Counts{{1, 1}, {2, 2}, {4, 4}, {8, 8}}));
  EXPECT_EQ(entries(row1->Mark_scoreDic), (Counts{{1, 5}, {2, 10}, {4, 20}, {8, 40}}));
  EXPECT_EQ(row1->RowsAndColumns, (std::vector<std::int32_t>{3, 4}));
  // Agrees with the 3 by 4 of RowsAndColumns: 3 x 4 = 12.
  EXPECT_EQ(csvBigMapModel::Getcard_sum(1), 12);
  EXPECT_EQ(row1->IconAnimationABPath, "Common/Map/map.respak");
  EXPECT_EQ(row1->AniPicCount, 4);
  EXPECT_EQ(row1->IconAndSuoLueABPath, "PlayMainline/playmainline.respak");
  EXPECT_EQ(csvBigMapModel::GetBigMapData(2)->IconAnimationABPath, "");  // present and empty

  // Table order, names and the coming-soon rows.
  std::vector<std::int32_t> ids = csvBigMapModel::dict.Keys();
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 100);
  EXPECT_EQ(csvBigMapModel::GetBigMapCount(), 14);
  // The names open with key 0 and a single space, not an empty text, so code that walks name by
  // position meets this entry first.
  EXPECT_EQ(csvBigMapModel::name.EntryAt(0).first, 0);
  EXPECT_EQ(csvBigMapModel::name.EntryAt(0).second, " ");
  // A row with -1 in Picture_rewards adds no name. Both possible slips are tested: an entry under
  // 12 and an entry under -1.
  EXPECT_FALSE(csvBigMapModel::name.Contains(12));  // Picture_rewards -1
  EXPECT_FALSE(csvBigMapModel::name.Contains(-1));
  // The last test of this file uses the same 999 as its limit, to leave such rows out of the check
  // against the level table.
  EXPECT_EQ(csvBigMapModel::GetBigMapData(11)->Level_unlock, 999);

  // Centre rows.
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(1), 1);
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(7), 6);   // between unlock levels 6 and 8
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(0), 100);  // the event row is the first unlocked at 0
  // No open row is answered with -1, not 0. Level 0 is already enough for row 100, whose unlock
  // level is 0, so a negative level is needed to get here.
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(-5), -1);  // below the lowest unlock level

  // The event link, both ways and through the player link.
  EXPECT_EQ(*csvBigMapModel::gameId_halloweenIdDic.Find(3), 100);
  EXPECT_EQ(link->halloweenId_gameIdDic, (std::map<std::int32_t, std::int32_t>{{100, 3}}));
  // Both sides are pointers, so this asks for the very row object held in the table, not for an
  // equal copy.
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModelWithMainLineModel(csvBigMapModel::GetBigMapData(3)),
            csvBigMapModel::GetBigMapData(100));
  EXPECT_EQ(csvBigMapModel::GetBigMapData(100)->gameType, 1);
  EXPECT_EQ(csvBigMapModel::GetBigMapData(100)->Level_unlock, 0);
  // The event row names its main row here; this 3 is what both link maps above are built around.
  EXPECT_EQ(csvBigMapModel::GetBigMapData(100)->halloweenId, 3);

  // Festival rows and the player's pages.
  ASSERT_EQ(csvBigMapModel::holidayArr.size(), 1u);
  EXPECT_EQ(csvBigMapModel::holidayArr[0], csvBigMapModel::GetBigMapData(9));
  EXPECT_EQ(link->pages.size(), 14u);
  EXPECT_EQ(link->pages[13], 1);
  EXPECT_EQ(LuaCallVelk::GetPicRowsAndColumns(2), (std::vector<std::int32_t>{3, 4}));
  // An unknown map gives nullopt, which a caller can tell from an empty list.
  EXPECT_EQ(LuaCallVelk::GetPicRowsAndColumns(77), std::nullopt);
}

TEST_F(SampleTables, LevelBetAndButtonTables) {
  LoadAll();
  auto level1 = csvLevelModel::GetLevelData(1);
  ASSERT_NE(level1, nullptr);
  EXPECT_EQ(level1->Upgrade_exp, 100);
  using Awards = std::vector<std::map<std::int32_t, std::int32_t>>;
  // An award is a map with a single entry, item id to amount, in the order of the cell. The last
  // test depends on this shape when it takes award.begin()->first.
  EXPECT_EQ(level1->AwardsArr, (Awards{{{4001, 50}}, {{2001, 2}}}));
  EXPECT_TRUE(log->Contains("GetLevelData :1"));
  // A level without a row answers the last row instead of null, so a non-null result does not
  // prove that the level exists. Compare dict.Get in the last test, which does show a gap.
  EXPECT_EQ(csvLevelModel::GetLevelData(99), csvLevelModel::GetLevelDataMax(20));
  EXPECT_TRUE(csvLevelModel::GetLevelData(7)->AwardsArr.empty());

  // Ids count from 0 and bets from 1, so id 3 is a bet of 4 and id 4 is already past the end.
  for (int id = 0; id <= 3; ++id) {
    ASSERT_NE(csvBetChangeModel::GetBetChangeData(id), nullptr);
    EXPECT_EQ(csvBetChangeModel::GetBetChangeData(id)->Bet_num, id + 1);
  }
  EXPECT_EQ(csvBetChangeModel::GetBetChangeData(4), nullptr);
  EXPECT_EQ(csvBetChangeModel::GetBetChangeData(3)->Unlock_level, 20);

  // GetBigMapData is also the lookup name of the two button tables here; 201 and 203 are button
  // ids, not maps.
  EXPECT_EQ(csvBottomGameBtnModel::GetBigMapData(201)->SceneName, "Game201Scene");
  EXPECT_EQ(csvBottomGameBtnModel::GetBigMapData(203), nullptr);
  EXPECT_EQ(csvSystemPlayBtnModel::GetBigMapData(2)->ShowPrefab, "UIScratchTicket");
  EXPECT_EQ(csvNextVersionModel::GetModelWithId(3)->PicName, "NextVersion_3");
  EXPECT_EQ(csvNextVersionModel::GetModelWithId(4), nullptr);
}

TEST_F(SampleTables, SystemButtonsActivitiesAndShop) {
  LoadAll();
  auto mall = csvSystemUIBtnModel::GetItemData(5);
  ASSERT_NE(mall, nullptr);
  EXPECT_EQ(mall->DiscountMallModelDic.Keys(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // The player's warning value serves as the grade looked up in entry 5: value 2 finds key 2,
  // whose configure is 3. The link changes between calls without a reload, which shows that the
  // value is read at the time of the call.
  for (std::int32_t grade = 0; grade <= 3; ++grade) {
    link->offers.LoginIntervalEarlyWarning = grade;
    EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallConfigure(), grade + 1);
  }
  std::set<std::int32_t> types;
  for (const auto& [id, model] : csvSystemUIBtnModel::dict) types.insert(model->Type);
  EXPECT_EQ(types, (std::set<std::int32_t>{1, 2}));
  EXPECT_EQ(csvSystemUIBtnModel::GetItemData(3)->RecommendPrefabName, std::nullopt);
  EXPECT_EQ(csvSystemUIBtnModel::GetItemData(8)->GiftPackageForActiveSysId, 7);
  EXPECT_EQ(csvSystemUIBtnModel::GetItemData(8)->Position, 0);
  EXPECT_EQ(csvSystemUIBtnModel::GetItemData(6)->Config_type, SystemUIConfigType_None);

  // Ties two tables together: the sysId of an activity must name a button that exists and has Type
  // 2.
  for (const auto& [id, activity] : csvMod_Activity::dict) {
    auto button = csvSystemUIBtnModel::GetItemData(activity->sysId);
    ASSERT_NE(button, nullptr) << "activity " << id;
    EXPECT_EQ(button->Type, 2) << "activity " << id;
  }
  EXPECT_EQ(csvMod_Activity::GetItemid_arr(1), (std::vector<std::string>{"2001", "2002"}));
  // An activity with an empty ItemId cell gives nullopt here, although the stored field holds one
  // empty text, because splitting an empty cell still yields one piece.
  EXPECT_EQ(csvMod_Activity::GetItemid_arr(2), std::nullopt);
  EXPECT_EQ(csvMod_Activity::GetItemData(2)->ItemId, std::vector<std::string>{""});  // an empty cell: one empty text
  // Looks the other way round: from button 7 to the activity that names it.
  EXPECT_EQ(csvMod_Activity::GetModelWithSystemUIId(7)->Id, 2);
  EXPECT_EQ((csvActiveBtnModel::dict.Keys()), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(csvActiveBtnModel::GetItemData(3)->ModelPrefabName, "HallLeftModel2");
  EXPECT_EQ(CsvActivity_PiggyBankModel::GetActivity_PiggyBankModel(3)->Coin, 20000);

  EXPECT_EQ(csvShopModel::dict.Size(), 10u);
  EXPECT_FLOAT_EQ(csvShopModel::dict.Get(1)->Price, 0.99f);
  // dict holds the ten rows, and the other dictionaries sort them: 1 and 2, 3 and 4, then one row
  // each for 5 to 8. Comparing the whole key list also catches a row that lands in a second
  // dictionary, since row 5 in MonthMode would make its keys differ from {7}.
  EXPECT_EQ(csvShopModel::dict1.Keys(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(csvShopModel::dict2.Keys(), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(csvShopModel::LuckyMode.Keys(), std::vector<std::int32_t>{5});
  EXPECT_EQ(csvShopModel::dayDeriction.Keys(), std::vector<std::int32_t>{6});
  EXPECT_EQ(csvShopModel::MonthMode.Keys(), std::vector<std::int32_t>{7});
  EXPECT_EQ(csvShopModel::SupriseMode.Keys(), std::vector<std::int32_t>{8});
  // The ladder values stay as the text of the cell, so the comparison is with "0.8" and not with a
  // number.
  EXPECT_EQ(csvShopModel::LadderGIftDeriction1.Get(9), "0.8");
  EXPECT_EQ(csvShopModel::LadderGIftDeriction2.Get(10), "0.6");
}

TEST_F(SampleTables, TuningTournamentProgressAndPetTables) {
  LoadAll();
  // The second argument is a card count that picks the column, here 4card_DaubRate. An unknown
  // item gives nullopt, but a count without a column, such as 3, throws, as TableLoadingTest.cpp
  // shows.
  EXPECT_EQ(csvItemModel::GetItemOddsData(2001, 4), "6#12");
  EXPECT_EQ(csvItemModel::GetItemOddsData(9999, 4), std::nullopt);
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(2001, 1), 1.5f);
  EXPECT_EQ(csvItemModel::GetItemData(2002)->Value_AB, std::nullopt);
  EXPECT_EQ(csvItemModel::GetItemData(2001)->Value_AB, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(csOpeningItemsModel::GetOpeningItemsId(8)->Activity_DropRate, (std::vector<std::string>{"2003#20", "2004#5"}));
  EXPECT_EQ(csOpeningItemsModel::GetOpeningItemsId(3), nullptr);
  EXPECT_EQ(csvBingoRateModel::GetBingoRateModel(2)->PuzzleCard_chance, 30);
  EXPECT_EQ(csvWinRateToolsModel::GetWinRateToolsModel(3)->After10_chance, 20);
  EXPECT_EQ(csvconfig_robot_info::GetNameAll(), (std::vector<std::string>{"Amy_01", "Bob-22", "Cleo", "dave_7"}));
  // Gethead_frame is called on an object, unlike the static GetNameAll. Names match by exact
  // letter case, and -1 means not found.
  EXPECT_EQ(csvconfig_robot_info().Gethead_frame("Cleo"), 3);
  EXPECT_EQ(csvconfig_robot_info().Gethead_frame("cleo"), -1);
  // The type comes first and the id second, the reverse of the column order Id, Type, Value.
  EXPECT_FLOAT_EQ(csvUserBehaviorModel::GetItemData(1, 1)->Value, 20.0f);  // the last row of id 1
  EXPECT_EQ(csvUserBehaviorModel::GetItemData(2, 2), nullptr);
  EXPECT_EQ(csvUserBehaviorModel::GetItemData(3, 1), nullptr);

  EXPECT_EQ(csvMod_Rank_ScoreChange::GetKeys(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(csvMod_Rank_ScoreChange::GetScore_change(2), (std::vector<std::int32_t>{20, 10, 4}));
  EXPECT_EQ(csvMod_Rank_ScoreChange::GetScore_change(6), std::nullopt);
  // GetRank_Tour searches by Rate_need, not by Id.
  EXPECT_EQ(csvMod_Rank_TournamentAwards::GetRank_Tour(3)->Name, "Third");
  EXPECT_EQ(csvMod_Rank_TournamentAwards::GetTournamentAwards(4)->Item_Awards, std::vector<std::string>{""});
  EXPECT_EQ(csvMod_Rank_TournamentAwards::list_need, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

  // The same row is reached by mainline and rank, whose joint key is 2 x 1000 + 3 = 2003, and by
  // its own Id 203. Both ways must lead to one object.
  EXPECT_EQ(csvAchievementModel::GetAchievementData(2, 3), csvAchievementModel::GetAchievementDataWithId(203));
  // Two null pointers are equal as well, so the comparison above proves something only once this
  // holds.
  ASSERT_NE(csvAchievementModel::GetAchievementDataWithId(203), nullptr);
  EXPECT_EQ(csvAchievementModel::GetAchievementData(3, 1), nullptr);
  EXPECT_EQ(csvAttributeModel::GetAttributeData(2)->Name, "Speed");
  // arr is the cached row list itself and not a copy, hence the comparison of addresses.
  EXPECT_EQ(csvDailyBonusModel::arr.get(), CsvMgr::ReadLocalCsv("/config/Mod_DailyBonus.csv").get());
  EXPECT_EQ(csvDailyBonusModel::OneNumber, 700);
  EXPECT_EQ(csvDailyBonusModel::TwoNumber, 7);
  EXPECT_EQ(csvDailyChallengesModel::typeS, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(csvDailyChallengesModel::GetDailyChallengeModel(3)->num, 100);
  EXPECT_EQ(csvLotteryModel::GetLotteryData(2)->Default_cost, 500);
  EXPECT_EQ(csvRewardModel::GetItemData(3)->RandomRange, "1#50");
  EXPECT_EQ(csvVipModel::GetVipData(5)->Upgrade_point, 25000);
  EXPECT_EQ(csvVipModel::GetVipData(6), nullptr);

  EXPECT_EQ(csvPetCardModel::dict.Size(), 12u);
  EXPECT_EQ(csvPetCardModel::GetPetCardCharacterNumberWithId(12), 4);
  // An unknown card answers 0 for the character and nullopt for the name, so each lookup has its
  // own sign for a miss.
  EXPECT_EQ(csvPetCardModel::GetPetCardCharacterNumberWithId(13), 0);
  EXPECT_EQ(csvPetCardModel::GetPetCardNameWithId(13), std::nullopt);
  EXPECT_EQ(csvPetSystemModel::GetPetSystemModel(2)->Card_num, 6);
  EXPECT_EQ(csvScratchTicketModel::GetPetSystemModel(5)->Scratch_awards, "4001#500");
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(1), (std::vector<std::int32_t>{2001, 2002}));
  // Kept in a local because a range-for directly over the value of a temporary optional would,
  // before C++23, walk a list that is already destroyed.
  const auto opening = Mod_FestivalEvent::GetMod_OpeningItems(1).value();
  for (std::int32_t item : opening) EXPECT_NE(csvItemModel::GetItemData(item), nullptr);
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(2), std::nullopt);
}

// Checks references between tables, which the single loaders do not report: a reward with an
// unknown item id loads without error and would show up here.
TEST_F(SampleTables, RewardAndOpeningIdsExistAndUnlockLevelsHaveLevelRows) {
  LoadAll();
  // 4001 and 4100 are accepted without a row in the item table; any other id needs one.
  auto known = [](std::int32_t id) { return id == 4001 || id == 4100 || csvItemModel::GetItemData(id) != nullptr; };
  for (const auto& [id, row] : csvBigMapModel::dict) {
    // Looks at main rows with a real unlock level. The test asks dict.Get instead of GetLevelData,
    // because GetLevelData answers the last row for a missing level and could never reveal a gap.
    if (row->gameType == 0 && row->Level_unlock < 999) {
      EXPECT_NE(csvLevelModel::dict.Get(row->Level_unlock), nullptr) << "map row " << id;
    }
    for (const auto& [r, rewards] : row->progress_rewardDic)
      for (const auto& reward : rewards) {
        ASSERT_NE(reward, nullptr) << "map row " << id;
        EXPECT_TRUE(known(reward->at("Id"))) << "map row " << id;
      }
    for (const auto& reward : row->Complete_rewardArr) EXPECT_TRUE(known(reward->at("Id"))) << "map row " << id;
    // Opening_item is still raw text in the row, so it is split here: "2001#2002" gives two ids to
    // look up.
    for (auto piece : engine::SplitKeepEmpty(row->Opening_item, '#'))
      EXPECT_TRUE(known(*engine::ParseInt32(piece))) << "map row " << id;
  }
  for (const auto& [level, row] : csvLevelModel::dict)
    for (const auto& award : row->AwardsArr) EXPECT_TRUE(known(award.begin()->first)) << "level " << level;
}

}  // namespace
