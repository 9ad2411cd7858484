// Loaders of the non-map tables on small files: composite cells, repeat rules, errors that stop at a
// row and leave nothing of it, and the registry's outcomes.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/TableRegistry.h"
#include "config/csvAchievementModel.h"
#include "config/csvDailyBonusModel.h"
#include "config/csvDailyChallengesModel.h"
#include "config/csvIpModel.h"
#include "config/csvItemModel.h"
#include "config/csvLevelModel.h"
#include "config/csvMod_Activity.h"
#include "config/csvMod_Rank_ScoreChange.h"
#include "config/csvMod_Rank_TournamentAwards.h"
#include "config/csvPetCardModel.h"
#include "config/csvShopModel.h"
#include "config/csOpeningItemsModel.h"
#include "config/csvUserBehaviorModel.h"
#include "config/Mod_FestivalEvent.h"
#include "support/TableFixture.h"

namespace {

using namespace bingo;

// Runs one loader at a time on a few lines written by the test, and keeps the TableError so that
// its line and column can be checked as well as its text.
class TableLoading : public testsupport::TableFixture {
 protected:
  // Writes the table under a fresh name (the row cache keeps every path it has read) and runs the
  // loader; the error text, or empty when it loaded.
  std::string Load(void (*loader)(const std::string&), const std::vector<std::string>& lines) {
    const std::string name = "T" + std::to_string(++files_) + ".csv";
    WriteTable(name, lines);
    // lastError belongs to the latest Load. Without this reset, a load that succeeds would still
    // show the error of the one before.
    lastError.reset();
    try {
      loader("/config/" + name);
    } catch (const TableError& e) {
      lastError = e;
      return e.what();
    }
    return {};
  }
  std::optional<TableError> lastError;

 private:
  int files_ = 0;
};

TEST_F(TableLoading, BadNumberNamesFileLineColumnAndCellAndKeepsEarlierRows) {
  const std::string error = Load(&csvMod_Activity::ReadFromCSV,
                                 {"Id,Name,SysId,Multiple,Condition,ItemId,Time", "1,a,6,1,1,2001#2002,0", "",
                                  "2,b,7,1.5,0,,0", "3,c,8,1,0,,0"});
  ASSERT_TRUE(lastError);
  EXPECT_EQ(lastError->path(), "/config/T1.csv");
  EXPECT_EQ(lastError->line(), 4u);
  EXPECT_EQ(lastError->column(), "Multiple");
  EXPECT_EQ(lastError->cell(), "1.5");
  EXPECT_NE(error.find("/config/T1.csv line 4"), std::string::npos) << error;
  EXPECT_EQ(csvMod_Activity::dict.Keys(), std::vector<std::int32_t>{1});
  EXPECT_EQ(csvMod_Activity::GetItemData(1)->ItemId, (std::vector<std::string>{"2001", "2002"}));
}

TEST_F(TableLoading, ByteOrderMarkHidesTheFirstColumnAndTheErrorSaysSo) {
  Load(&csvMod_Activity::ReadFromCSV, {"\xEF\xBB\xBFId,Name,SysId,Multiple,Condition,ItemId,Time", "1,a,6,1,1,,0"});
  ASSERT_TRUE(lastError);
  EXPECT_EQ(lastError->column(), "Id");
  EXPECT_NE(std::string(lastError->what()).find("byte-order mark"), std::string::npos);
  EXPECT_TRUE(csvMod_Activity::dict.Empty());
}

TEST_F(TableLoading, MissingFileLogsStoresNothingAndReturns) {
  EXPECT_NO_THROW(csvLevelModel::ReadFromCSV("/config/Nope.csv"));
  EXPECT_TRUE(log->Contains("找不到配置文件："));
  EXPECT_TRUE(csvLevelModel::dict.Empty());
  // The failed read leaves no entry in the row cache.
  EXPECT_TRUE(CsvMgr::AllCsvDic.empty());
  // The fallback to the last row needs a row to fall back to; on an empty table the lookup is
  // null.
  EXPECT_EQ(csvLevelModel::GetLevelData(3), nullptr);
  EXPECT_EQ(csvLevelModel::GetMark_exp(3), std::nullopt);
}

// The first row shows how the cells are cut. Award groups of three pieces keep the second and
// third number, so 1#2001#3 becomes {2001: 3}, and groups of two or four are dropped. In
// Challenge_Awards the third number is the VIP one and a fourth is ignored.
TEST_F(TableLoading, LevelTableAwardsRepeatAndLookups) {
  const std::string header = "Level,Upgrade_exp,Awards,Ticket_Awards,Challenge_Awards,Festival_cost,Card_num,Mark_exp";
  EXPECT_NE(Load(&csvLevelModel::ReadFromCSV,
                 {header, "1,100,1#2001#3|2#4001#500|1#2|1#2#3#4,5,1#2#3#9,10,0,4#5", "2,200,,5,1#2#3,10,1,4",
                  "5,500,,5,1#2#3,10,3,4", "2,999,,5,1#2#3,10,1,4", "6,600,,5,1#2#3,10,1,4"}),
            "");
  EXPECT_EQ(lastError->line(), 5u);
  EXPECT_EQ(lastError->column(), "Level");
  using Awards = std::vector<std::map<std::int32_t, std::int32_t>>;
  auto one = csvLevelModel::GetLevelData(1);
  EXPECT_EQ(one->AwardsArr, (Awards{{{2001, 3}}, {{4001, 500}}}));
  EXPECT_EQ(one->Challenge_AwardsVIP, 3);
  EXPECT_EQ(one->Mark_exp, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvLevelModel::GetLevelData(2)->Upgrade_exp, 200);  // the first 2 stays
  EXPECT_EQ(csvLevelModel::GetLevelData(3)->Level, 5);         // a gap answers the last row
  EXPECT_EQ(csvLevelModel::GetLevelData(6)->Level, 5);         // rows after the stop are missing
  // GetMark_exp falls back to the last row too: level 60 gets the {4} of level 5.
  EXPECT_EQ(csvLevelModel::GetMark_exp(60), std::vector<std::int32_t>{4});

  // In order: Challenge_Awards with two numbers instead of three, an empty Mark_exp, and an award
  // of three pieces whose id is no number. Unlike a group of the wrong size, the last one is not
  // dropped but fails the row.
  for (const char* bad : {"1,1,,0,1#2,0,0,1", "1,1,,0,1#2#3,0,0,", "1,1,1#x#3,0,1#2#3,0,0,1"}) {
    TableRegistry::ResetAll();
    EXPECT_NE(Load(&csvLevelModel::ReadFromCSV, {header, bad}), "") << bad;
    EXPECT_TRUE(csvLevelModel::dict.Empty()) << bad;
  }
}

TEST_F(TableLoading, ShopRepeatedIdLeavesEveryDictionaryAsTheEarlierRowMadeIt) {
  const std::string header =
      "Id,Content,Page_type,Product,Discount_product,Price,Discount_price,VIP_points,Daily_bonus,TournamentScore,"
      "Card_num,Isdiscount,Dicount_num,Discount_sales1,Discount_sales2,Discount_sales3,Discount_rate,System_id,"
      "Sale_Deriction,Sale_Mode";
  // The flag and mode texts differ from row to row, so a dictionary holding a value from the wrong
  // row would show it.
  auto row = [](std::string id, std::string page, std::string price, std::string rate, std::string system,
                std::string direction, std::string mode) {
    return id + ",c," + page + ",p,dp," + price + ",,,,,,flag" + id + ",,,,," + rate + "," + system + "," + direction +
           "," + mode;
  };
  // Page 0 goes to dict1, 1 to dict2 and 2 to the lucky dictionaries. The repeated 3 changes page,
  // price and mode, so a partial store would put 3 into dict1 or turn "m3" into "changed". ".99"
  // and "2e1" are valid prices, the latter read as 20.
  Load(&csvShopModel::ReadFromCSV,
       {header, row("1", "0", "1.5", "0.8", "22", "1", "m1"), row("2", "1", ".99", "0.5", "22", " 1", "m2"),
        row("3", "2", "2e1", "0.4", "7", "2", "m3"), row("3", "0", "1", "0.1", "7", "1", "changed"),
        row("4", "0", "1", "0.1", "8", "1", "m4")});
  ASSERT_TRUE(lastError);
  EXPECT_EQ(lastError->column(), "Id");
  EXPECT_EQ(csvShopModel::dict.Keys(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FLOAT_EQ(csvShopModel::dict.Get(3)->Price, 20.0f);
  EXPECT_EQ(csvShopModel::LuckyMode.Get(3), "m3");
  EXPECT_EQ(csvShopModel::LuckyDeriction.Get(3), "2");
  EXPECT_EQ(csvShopModel::dict1.Keys(), std::vector<std::int32_t>{1});
  EXPECT_EQ(csvShopModel::dict2.Keys(), std::vector<std::int32_t>{2});
  EXPECT_EQ(csvShopModel::LadderGIftDeriction1.Keys(), std::vector<std::int32_t>{1});  // " 1" is no direction
  EXPECT_TRUE(csvShopModel::LadderGIftDeriction2.Empty());
  EXPECT_TRUE(csvShopModel::dayMode.Empty());

  TableRegistry::ResetAll();
  // Prices must be plain finite decimals. The comma in "1,5" splits the cell in two and moves the
  // cells after it one column to the right.
  for (const char* price : {"", "inf", "1,5", "0x1"}) {
    EXPECT_NE(Load(&csvShopModel::ReadFromCSV, {header, row("1", "0", price, "", "0", "", "")}), "") << price;
  }
}

TEST_F(TableLoading, ItemCellsAndAFailingItemIsNotStored) {
  const std::string header =
      "Id,Name,Rate_type,1card_DaubRate,2card_DaubRate,4card_DaubRate,8card_DaubRate,CallCondition_1,"
      "CallCondition_2,CallCondition_3,CallCondition_4,CallCondition_5,Value_AB,MarkCondition_1,MarkCondition_2,"
      "MarkCondition_3,MarkCondition_4,PayoutState_Factor";
  auto row = [](std::string id, std::string valueAB, std::string payout) {
    return id + ",n,1,a,b,c,d,1,2,3,4,5," + valueAB + ",0.5,1,1.5,2," + payout;
  };
  // A repeated state takes the later factor, so state 1 of item 1 ends at 3. States are read as
  // decimals and cut to whole numbers, 2.7 to 2 and -0.5 to 0, and a third piece has no effect on
  // the factor.
  EXPECT_EQ(Load(&csvItemModel::ReadFromCSV, {header, row("1", "", "1#1.5|2#2|1#3"), row("2", "4#5", "2.7#1|-0.5#9#7")}), "");
  EXPECT_EQ(csvItemModel::GetItemData(1)->Value_AB, std::nullopt);
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(1, 2), 2.0f);
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(2, 2), 1.0f);  // 2.7 cut toward zero
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(2, 0), 9.0f);  // -0.5 cut toward zero
  // An unknown item answers -1, while a known item without the asked state throws, as the next
  // line shows.
  EXPECT_FLOAT_EQ(csvItemModel::GetPayoutState_Factorint(3, 1), -1.0f);
  EXPECT_THROW(csvItemModel::GetPayoutState_Factorint(1, 5), TableError);
  EXPECT_THROW(csvItemModel::GetItemOddsData(1, 3), TableError);
  EXPECT_EQ(csvItemModel::GetItemOddsData(1, 8), "d");

  // In order: an empty factor cell, a group without a factor, a bad third piece, an empty piece in
  // Value_AB, and an empty group after the last "|". The third piece is not used but must still be
  // a number.
  for (const auto& [valueAB, payout] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"", "1"}, {"", "1#2#x"}, {"4#", "1#2"}, {"", "1#2|"}}) {
    TableRegistry::ResetAll();
    EXPECT_NE(Load(&csvItemModel::ReadFromCSV, {header, row("1", "", "1#1"), row("2", valueAB, payout)}), "")
        << valueAB << " / " << payout;
    // Row 2 is stored only after its cells have been read, so a late failure leaves row 1 alone in
    // the table.
    EXPECT_EQ(csvItemModel::dict.Keys(), std::vector<std::int32_t>{1}) << valueAB << " / " << payout;
  }
}

// The four tables treat a repeated key differently: the first row stays, all rows are kept and the
// last answers, the later row replaces, or the load stops. A loader changed to match its neighbour
// breaks one of these.
TEST_F(TableLoading, RepeatRulesOfTheTuningTables) {
  Load(&csOpeningItemsModel::ReadFromCSV,
       {"CardNumber,Base_DropRate,Activity_DropRate,Chest_Rate", "4,a|,b,1", "4,c,d,2"});
  EXPECT_EQ(csOpeningItemsModel::GetOpeningItemsId(4)->Chest_Rate, 1);  // the first row stays
  // Splitting keeps empty pieces, so the "|" at the end of "a|" adds an empty text.
  EXPECT_EQ(csOpeningItemsModel::GetOpeningItemsId(4)->Base_DropRate, (std::vector<std::string>{"a", ""}));

  Load(&csvUserBehaviorModel::ReadFromCSV, {"Id,Type,Value", "5,1,10", "6,1,1", "5,1,20"});
  EXPECT_FLOAT_EQ(csvUserBehaviorModel::GetItemData(1, 5)->Value, 20.0f);
  // Rows are grouped by type and none is thrown away: the three rows of type 1 are all there, and
  // the lookup prefers the later one.
  EXPECT_EQ(csvUserBehaviorModel::dict.Find(1)->size(), 3u);

  Load(&csvMod_Rank_ScoreChange::ReadFromCSV, {"Rate,Score_change", "3,1#2#3", "1,9", "3,4#5"});
  EXPECT_EQ(csvMod_Rank_ScoreChange::GetScore_change(3), (std::vector<std::int32_t>{4, 5}));
  // The second row with rate 3 replaces the values but keeps the place of the first, so 3 still
  // comes before 1.
  EXPECT_EQ(csvMod_Rank_ScoreChange::GetKeys(), (std::vector<std::int32_t>{3, 1}));
  EXPECT_NE(Load(&csvMod_Rank_ScoreChange::ReadFromCSV, {"Rate,Score_change", "7,"}), "");

  Load(&csvMod_Rank_TournamentAwards::ReadFromCSV,
       {"Id,Name,Rate_need,Item_Awards,Coin_Awards", "10,a,5,,1", "11,b,5,x#y,2", "10,c,6,,3"});
  EXPECT_EQ(lastError->line(), 4u);
  // Two rows share the need 5. The lookup answers the first of them, while list_need keeps both;
  // the row that repeats Id 10 adds nothing to either.
  EXPECT_EQ(csvMod_Rank_TournamentAwards::GetRank_Tour(5)->Id, 10);
  EXPECT_EQ(csvMod_Rank_TournamentAwards::GetRank_Tour(6), nullptr);
  EXPECT_EQ(csvMod_Rank_TournamentAwards::list_need, (std::vector<std::int32_t>{5, 5}));
}

TEST_F(TableLoading, ProgressTablesStopAtARepeatWithNothingOfTheRow) {
  // The two rows have different Ids, mainlines and ranks, yet their joint keys meet at 2000. Ranks
  // of 1000 and more run into the next mainline's range.
  Load(&csvAchievementModel::ReadFromCSV,
       {"Id,Name,Mainline,Unlock_level,Rank_num,Achievement_type,Complete_awards", "1,a,1,1,1000,1,0#1#1",
        "2,b,2,1,0,1,0#1#1"});
  EXPECT_EQ(lastError->column(), "Rank_num");  // 1 x 1000 + 1000 == 2 x 1000 + 0
  TableRegistry::ResetAll();
  Load(&csvAchievementModel::ReadFromCSV,
       {"Id,Name,Mainline,Unlock_level,Rank_num,Achievement_type,Complete_awards", "1,a,1,1,1,1,0#1#1",
        "1,b,1,1,2,1,0#1#1"});
  EXPECT_EQ(lastError->column(), "Id");
  // The second row's joint key, 1002, is free and only its Id repeats. Both checks therefore have
  // to come before the first store, or 1002 would be left behind.
  EXPECT_EQ(csvAchievementModel::dict.Keys(), std::vector<std::int32_t>{1001});  // not in dict either
  // 2147483 x 1000 + 1000 is 2147484000, past the largest 32-bit int, and the key wraps to
  // -2147483296. The expected value is worked out in unsigned numbers because signed overflow is
  // undefined.
  EXPECT_EQ(csvAchievementModel::Key(2147483, 1000), static_cast<std::int32_t>(2147483000u + 1000u));

  Load(&csvDailyChallengesModel::ReadFromCSV,
       {"Id,Name,Challenge_type", "1,a,4#20#x", "2,b,4#3", "3,c,5#1"});
  // Entries are keyed by the first number of Challenge_type, so row 2 repeats type 4 and stops the
  // load before type 5. The third piece of row 1 is not read, or its x would be an error.
  EXPECT_EQ(csvDailyChallengesModel::typeS, std::vector<std::int32_t>{4});
  EXPECT_EQ(csvDailyChallengesModel::GetDailyChallengeModel(4)->num, 20);
  TableRegistry::ResetAll();
  Load(&csvDailyChallengesModel::ReadFromCSV, {"Id,Name,Challenge_type", "1,a,4#20", "2,b,6"});
  // Row 2 has a type but no number after it; the 6 must not enter typeS before the whole cell has
  // been read.
  EXPECT_EQ(csvDailyChallengesModel::typeS, std::vector<std::int32_t>{4});

  Load(&csvDailyBonusModel::ReadFromCSV,
       {"Day,Awards_one,Awards_two", "1,1#100#5,1#1#1", "2,1#100#9,2#2#2", "3,1#1#7,2#2"});
  // arr is the full list although row 3 fails for want of a third number in Awards_two. The two
  // numbers come from row 2; the 7 in row 3's readable first cell leaves no trace.
  EXPECT_EQ(csvDailyBonusModel::arr->size(), 3u);  // the whole cached list
  EXPECT_EQ(csvDailyBonusModel::OneNumber, 9);
  EXPECT_EQ(csvDailyBonusModel::TwoNumber, 2);
}

TEST_F(TableLoading, PetCardFailureLeavesNoCharacterEntry) {
  // A repeated card replaces its character, 3 by 4. Card 8 fails at Star_rate, a column after
  // Character, so the character may not be stored while the row is still being read.
  Load(&csvPetCardModel::ReadFromCSV,
       {"Id,Character,Name,Star_rate,Is_legendary", "7,3,a,1,0", "7,4,b,2,0", "8,5,c,x,0"});
  EXPECT_EQ(lastError->column(), "Star_rate");
  EXPECT_EQ(csvPetCardModel::character.Keys(), std::vector<std::int32_t>{7});
  EXPECT_EQ(csvPetCardModel::GetPetCardCharacterNumberWithId(7), 4);
}

TEST_F(TableLoading, FestivalOpeningItems) {
  // Opening items come from the first "|" group only. Its leading piece is skipped, and each later
  // one gives the number before "*": 2#101*3#102*1 yields 101 and 102, and 5#7*1 is left out.
  Load(&Mod_FestivalEvent::ReadFromCSV, {"Id,Name,Task_type,Exchange_need,Complete_awards,Sale_id",
                                        "1,a,t,2#101*3#102*1|5#7*1,,", "2,b,t,9,,", "3,c,t,,,", "4,d,t,1#x*2,,",
                                        "5,e,t,1#,,"});
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(1), (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(Mod_FestivalEvent::GetFestivalEventModell(1)->Exchange_needNew, (std::vector<std::string>{"2#101*3#102*1", "5#7*1"}));
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(2), std::vector<std::int32_t>{});
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(3), std::vector<std::int32_t>{});
  // Loading accepts this cell and stores the row; the bad number is found only when the items are
  // asked for, so callers of the lookup have to expect a TableError.
  EXPECT_THROW(Mod_FestivalEvent::GetMod_OpeningItems(4), TableError);
  EXPECT_THROW(Mod_FestivalEvent::GetMod_OpeningItems(5), TableError);
  // No row gives nullopt, while a row without items gives an empty list.
  EXPECT_EQ(Mod_FestivalEvent::GetMod_OpeningItems(6), std::nullopt);
}

TEST_F(TableLoading, ServerAddressesInUseAreTheRowWithIdOne) {
  const std::string header = "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl";
  Load(&csvIpModel::ReadFromCSV, {header, "2,http://a,h,1,g,2,s,3,i"});
  EXPECT_EQ(csvIpModel::GetFirstModel(), nullptr);
  TableRegistry::ResetAll();
  // Unlike the level table, a repeated Id is no error here: the later row replaces the whole
  // entry, host and port together.
  Load(&csvIpModel::ReadFromCSV, {header, "1,http://a,h,1,g,2,s,3,i", "1,http://b,h2,10,g,2,s,3,i"});
  ASSERT_NE(csvIpModel::GetFirstModel(), nullptr);
  EXPECT_EQ(csvIpModel::GetFirstModel()->GameManagerHostUrl, "http://b");
  EXPECT_EQ(csvIpModel::GetFirstModel()->HallPort, 10);
  EXPECT_NE(Load(&csvIpModel::ReadFromCSV, {header, "3,http://a,h,port,g,2,s,3,i"}), "");
}

TEST_F(TableLoading, RegistryOutcomes) {
  WriteTable("Act.csv", {"Id,Name,SysId,Multiple,Condition,ItemId,Time", "1,a,6,1,1,,0"});
  WriteTable("Bad.csv", {"Id,Name,SysId,Multiple,Condition,ItemId,Time", "x,a,6,1,1,,0"});
  WriteFile("outside.csv", "Id\r\n");
  struct Case {
    std::string model, method, table;
    TableLoadOutcome outcome;
  };
  // Each case is wrong in one respect, and the outcome names the first obstacle. Class and loader
  // names must match by exact case. CsvMod_BGModel fails because its ReadFromCSV takes no path. A
  // table name that is empty or has a folder part is refused for its form, which is a different
  // outcome from a missing file.
  const std::vector<Case> cases = {
      {"", "ReadFromCSV", "Act.csv", TableLoadOutcome::Skipped},
      {"csvNoSuchModel", "ReadFromCSV", "Act.csv", TableLoadOutcome::UnknownClass},
      {"csvmod_activity", "ReadFromCSV", "Act.csv", TableLoadOutcome::UnknownClass},
      {"csvMod_Activity", "ReadFromCsv", "Act.csv", TableLoadOutcome::UnknownLoader},
      {"CsvMod_BGModel", "ReadFromCSV", "Act.csv", TableLoadOutcome::UnknownLoader},
      {"csvMod_Activity", "ReadFromCSV", "../outside.csv", TableLoadOutcome::TableNameRefused},
      {"csvMod_Activity", "ReadFromCSV", "sub/Act.csv", TableLoadOutcome::TableNameRefused},
      {"csvMod_Activity", "ReadFromCSV", "", TableLoadOutcome::TableNameRefused},
      {"csvMod_Activity", "ReadFromCSV", "Missing.csv", TableLoadOutcome::FileMissing},
      {"csvMod_Activity", "ReadFromCSV", "Bad.csv", TableLoadOutcome::Failed},
      {"csvMod_Activity", "ReadFromCSV", "Act.csv", TableLoadOutcome::Loaded},
  };
  for (const auto& c : cases) {
    auto result = TableRegistry::LoadRow(c.model, c.method, c.table);
    EXPECT_EQ(result.outcome, c.outcome) << c.model << " " << c.method << " " << c.table;
    // An error object comes with Failed and with none of the other outcomes, so callers have to
    // test it before use.
    EXPECT_EQ(result.error.has_value(), c.outcome == TableLoadOutcome::Failed) << c.table;
  }
  // The path is filled in even when the file does not exist, which lets a caller name it in a
  // message.
  EXPECT_EQ(TableRegistry::LoadRow("csvMod_Activity", "ReadFromCSV", "Missing.csv").path, "/config/Missing.csv");
  EXPECT_EQ(csvMod_Activity::dict.Keys(), std::vector<std::int32_t>{1});
  EXPECT_NE(TableRegistry::FindClass("csvAllVersionModel"), nullptr);
  EXPECT_NE(TableRegistry::FindClass("csvIpModel"), nullptr);
  EXPECT_NE(TableRegistry::FindLoader("csOpeningItemsModel", "ReadFromCSV"), nullptr);
  EXPECT_NE(TableRegistry::FindLoader("csvconfig_robot_info", "ReadFromCSV"), nullptr);
  EXPECT_NE(TableRegistry::FindLoader("Mod_FestivalEvent", "ReadFromCSV"), nullptr);
}

TEST_F(TableLoading, AnyExceptionOfALoaderIsThatRowsFailure) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can be used only because they capture
    // nothing.
    void (*load)(const std::string&);
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"out of memory", [](const std::string&) { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"another standard exception", [](const std::string&) { throw std::length_error("vector::reserve"); },
       "vector::reserve"},
      {"not a standard exception", [](const std::string&) { throw 42; }, "unknown exception"},
      {"a table error keeps its row", [](const std::string& path) { throw TableError(path, 3, "Id", "x", "not an integer"); },
       "not an integer"},
  };
  for (const auto& c : cases) {
    TableLoadResult result;
    // Calls RunLoader directly, past the name and file checks, so no such file has to exist.
    // Whatever the loader throws has to come back as a result, or one bad table would end the
    // loading of the rest.
    ASSERT_NO_THROW(result = TableRegistry::RunLoader(TableLoader{"ReadFromCSV", c.load}, "/config/T.csv")) << c.what;
    EXPECT_EQ(result.outcome, TableLoadOutcome::Failed) << c.what;
    EXPECT_EQ(result.path, "/config/T.csv") << c.what;
    ASSERT_TRUE(result.error) << c.what;
    // The foreign exceptions know no path; it is taken from the argument of RunLoader, so their
    // errors name the table as well.
    EXPECT_EQ(result.error->path(), "/config/T.csv") << c.what;
    EXPECT_NE(result.error->reason().find(c.reason), std::string::npos) << c.what << ": " << result.error->reason();
    EXPECT_NE(std::string(result.error->what()).find("/config/T.csv"), std::string::npos) << c.what;
  }
  // Loaded means that the loader returned without throwing. It says nothing about rows: this
  // loader stores none.
  const auto loaded = TableRegistry::RunLoader(TableLoader{"ReadFromCSV", [](const std::string&) {}}, "/config/T.csv");
  EXPECT_EQ(loaded.outcome, TableLoadOutcome::Loaded);
  EXPECT_FALSE(loaded.error);
}

}  // namespace
