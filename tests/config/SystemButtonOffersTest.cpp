// The system button table's offer configurations and the pickers that choose an offer for the player.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/TableRandom.h"
#include "config/TableRegistry.h"
#include "config/csvSystemUIBtnModel.h"
#include "support/TableFixture.h"

namespace {

using namespace bingo;

const std::string kHeader =
    "Id,ModelPrefabName,ShowPrefab,Name,Type,Appear_type,Appear_tech,Config_type,Config_load,Marketingads_num,"
    "Openingtime,RecommendPrefabName,ShowPrefabABLocalPath,RecommendPrefabABLocalPath,GiftPackageForActiveSysId,"
    "Position";

// tail: the five cells from RecommendPrefabName to Position, each with its leading comma.
std::string Row(int id, int type, const std::string& load, const std::string& tail = ",,,,,") {
  // The type argument fills Config_type; the column called Type is fixed at 1. The eleven cells
  // written here and the five of tail make the sixteen columns of kHeader.
  return std::to_string(id) + ",m,s,n,1,0,t," + std::to_string(type) + "," + load + ",0,0" + tail;
}

class SystemButtonOffers : public testsupport::TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    link = InstallMemoryLink();
  }
  // Each call writes a new file name, because the row cache would answer a repeated path with the
  // old rows. The entry has Id 1 every time; the returned shared pointer keeps an earlier model
  // usable after the next call, which the draw test needs.
  std::shared_ptr<SystemUIBtnModel> LoadOne(int type, const std::string& load) {
    WriteTable("Btn" + std::to_string(++files_) + ".csv", {kHeader, Row(1, type, load)});
    csvSystemUIBtnModel::ReadFromCSV("/config/Btn" + std::to_string(files_) + ".csv");
    return csvSystemUIBtnModel::GetItemData(1);
  }
  std::shared_ptr<testsupport::MemoryPlayerLink> link;
  int files_ = 0;
};

// Config_type decides how the text is split: 0 and 2 take groups of three "#" pieces, 1 takes "*"
// pairs, 3 a plain "#" list.
TEST_F(SystemButtonOffers, ConfigLoadByKind) {
  // Groups part at "|" and are keyed by their middle number. 5#1#2 becomes warning value 5, grade
  // 1, configure 2; the groups with two and four pieces are dropped without an error.
  auto mall = LoadOne(0, "5#1#2|6#2#3|5#1|1#2#3#4");
  ASSERT_EQ(mall->DiscountMallModelDic.Keys(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(mall->DiscountMallModelDic.Get(1)->ConsumptionWarningValue, 5);
  EXPECT_EQ(mall->DiscountMallModelDic.Get(2)->configure, 3);
  EXPECT_EQ(LoadOne(0, "5#1")->DiscountMallModelDic.Size(), 0u);

  // A group without exactly two pieces is dropped before its numbers are read, so even "x" is no
  // error here.
  auto lucky = LoadOne(1, "101*30|102*70|x|1*2*3");
  ASSERT_EQ(lucky->LimitedTimeLuckyPpackageModelArr.size(), 2u);
  EXPECT_EQ(lucky->LimitedTimeLuckyPpackageModelArr[1]->Id, 102);

  // The middle number is the need and may have a fraction. Sorting by it gives 2.5, 3, 7 and so
  // the ids 13, 11, 12, whatever the order in the cell.
  auto daily = LoadOne(2, "4#7#12|4#3#11|5#2.5#13|1#2");
  ASSERT_EQ(daily->DailyDiscountPackageModelArr.size(), 3u);
  EXPECT_EQ(daily->DailyDiscountPackageModelArr[0]->Id, 13);  // sorted by need
  EXPECT_EQ(daily->DailyDiscountPackageModelArr[2]->Id, 12);

  auto monthly = LoadOne(3, "301#302");
  ASSERT_EQ(monthly->MonthlyDiscountPackageModelArr.size(), 2u);
  EXPECT_EQ(monthly->MonthlyDiscountPackageModelArr[1]->productPackageId, 302);

  // With -1 the text is kept in Config_load but not taken apart.
  auto none = LoadOne(-1, "5#1#2");
  EXPECT_EQ(none->Config_type, SystemUIConfigType_None);
  EXPECT_EQ(none->Config_load, "5#1#2");
  EXPECT_TRUE(none->DiscountMallModelDic.Empty());
  EXPECT_EQ(LoadOne(7, "1")->Config_type, 7);

  // Lucky text on a daily entry builds nothing: every group is one "#" piece.
  auto wrongKind = LoadOne(2, "101*30|102*70");
  EXPECT_TRUE(wrongKind->DailyDiscountPackageModelArr.empty());
  EXPECT_EQ(csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(wrongKind), 0);
}

// Counterpart to the dropped groups above: a group with the right number of pieces but an
// unreadable one, or a repeated grade, is an error that ends the load.
TEST_F(SystemButtonOffers, BadConfigLoadStopsTheLoadAtItsRow) {
  for (const auto& [type, load] : std::vector<std::pair<int, std::string>>{
           {0, "5#1#2|6#1#3"}, {0, "5#x#2"}, {1, "101*3.5"}, {2, "4#abc#1"}, {2, "4##1"}, {3, "301#"}, {3, ""}}) {
    // Clears the previous case's rows, so the key check at the end sees what this file stored and
    // nothing else.
    TableRegistry::ResetAll();
    ++files_;
    const std::string name = "/config/Bad" + std::to_string(files_) + ".csv";
    WriteTable("Bad" + std::to_string(files_) + ".csv", {kHeader, Row(2, 0, ""), Row(1, type, load)});
    if (load.empty()) {
      EXPECT_NO_THROW(csvSystemUIBtnModel::ReadFromCSV(name));  // an empty cell builds nothing
      continue;
    }
    try {
      csvSystemUIBtnModel::ReadFromCSV(name);
      ADD_FAILURE() << load << ": no error";
    } catch (const TableError& e) {
      EXPECT_EQ(e.column(), "Config_load") << load;
      EXPECT_EQ(e.line(), 3u) << load;
    }
    EXPECT_EQ(csvSystemUIBtnModel::dict.Keys(), std::vector<std::int32_t>{2}) << load;
  }
}

TEST_F(SystemButtonOffers, OptionalCellsAndHandleConfigTwice) {
  WriteTable("Opt.csv", {kHeader, Row(1, 0, "5#1#2", ",,p,,,"), Row(2, 2, "4#3#11", ",Rec,p,r,9,4")});
  csvSystemUIBtnModel::ReadFromCSV("/config/Opt.csv");
  auto one = csvSystemUIBtnModel::GetItemData(1);
  EXPECT_EQ(one->RecommendPrefabName, std::nullopt);
  EXPECT_EQ(one->Position, 0);
  EXPECT_EQ(one->GiftPackageForActiveSysId, 0);
  auto two = csvSystemUIBtnModel::GetItemData(2);
  EXPECT_EQ(two->RecommendPrefabName, "Rec");
  EXPECT_EQ(two->GiftPackageForActiveSysId, 9);
  EXPECT_EQ(two->Position, 4);

  // The handler adds to what the model already holds, and loading has run it once. A second call
  // doubles the daily list and, for a mall entry, meets its own grade again and throws.
  csvSystemUIBtnModel::HandleConfig_type(two);
  EXPECT_EQ(two->DailyDiscountPackageModelArr.size(), 2u);  // appended again
  EXPECT_THROW(csvSystemUIBtnModel::HandleConfig_type(one), TableError);  // grade 1 repeats

  // An empty Position cell reads as 0, but a header without the column is an error. The row has
  // fifteen cells to match its header, so the missing column is the fault being tested.
  WriteTable("NoPos.csv", {"Id,ModelPrefabName,ShowPrefab,Name,Type,Appear_type,Appear_tech,Config_type,Config_load,"
                           "Marketingads_num,Openingtime,RecommendPrefabName,ShowPrefabABLocalPath,"
                           "RecommendPrefabABLocalPath,GiftPackageForActiveSysId",
                           "3,m,s,n,1,0,t,0,,0,0,,,,"});
  EXPECT_THROW(csvSystemUIBtnModel::ReadFromCSV("/config/NoPos.csv"), TableError);
}

TEST_F(SystemButtonOffers, LimitedTimeDrawsFallInTheirBands) {
  // Chances add up to upper edges. Here they are 30, 60 and 100: a draw of 30 picks package 1, 31
  // and 60 pick 2, 61 picks 3.
  auto three = LoadOne(1, "1*30|2*30|3*40");
  // The edges are 10, 20, 30, 40 and 50. The sixth band is not looked at, so a draw of 51 or more
  // answers 0 despite its chance of 50.
  auto six = LoadOne(1, "1*10|2*10|3*10|4*10|5*10|6*50");  // only the first five bands take part
  auto ends = LoadOne(1, "1*0|2*98|3*1");                    // 1: a draw of 0 or less, 3: 99, 0: 100 or more

  // Seeds whose first draw from 1..99 (the picker's range) lands on a band edge.
  struct Case {
    std::uint32_t seed;
    std::int32_t draw, three, six, ends;
  };
  for (const Case& c : std::vector<Case>{{106, 1, 1, 1, 2},
                                         {19, 10, 1, 1, 2},
                                         {72, 11, 1, 2, 2},
                                         {17, 30, 1, 3, 2},
                                         {26, 31, 2, 4, 2},
                                         {79, 50, 2, 5, 2},
                                         {14, 51, 2, 0, 2},
                                         {102, 60, 2, 0, 2},
                                         {93, 61, 3, 0, 2},
                                         {45, 98, 3, 0, 2},
                                         {319, 99, 3, 0, 3}}) {
    // Range uses up a draw, so the generator is seeded again before each pick below; the three
    // models then all see the draw that was checked here.
    TableRandom::Seed(c.seed);
    ASSERT_EQ(TableRandom::Range(1, 99), c.draw) << "seed " << c.seed << ": the generator changed, renew the seeds";
    for (const auto& [model, expected] : {std::pair{three, c.three}, {six, c.six}, {ends, c.ends}}) {
      TableRandom::Seed(c.seed);
      EXPECT_EQ(csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(model), expected)
          << "draw " << c.draw << ", bands " << model->Config_load;
    }
  }

  // Over many seeds the draw stays within 1..99: never a 0 (answer 1) nor a 100 (answer 0).
  std::map<std::int32_t, int> seen;
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    TableRandom::Seed(seed);
    ++seen[csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(ends)];
  }
  EXPECT_EQ(seen.count(1), 0u);
  EXPECT_EQ(seen.count(0), 0u);
  // Answer 3 needs a draw of exactly 99, so this shows that the upper end of the range is reached.
  EXPECT_GT(seen[3], 0);

  EXPECT_EQ(csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(LoadOne(0, "")), 0);
  EXPECT_EQ(csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(nullptr), 0);
}

// The consumption type picks the player value to compare: 4 the login warning, 5 the last price, 0
// the frequency grade. Packages are tried from the lowest need up, so a warning of 8, which
// reaches both 3 and 7, gets package 11.
TEST_F(SystemButtonOffers, DailyPackageIsTheLowestNeedThePlayerReaches) {
  struct Case {
    std::string load;
    PlayerOfferValues values;
    std::int32_t expected;
  };
  PlayerOfferValues warn8, warn2, price, freq, none;
  warn8.LoginIntervalEarlyWarning = 8;
  warn2.LoginIntervalEarlyWarning = 2;
  // Sits exactly on the need of 9.99 in the cases below. Narrowed to float it would be about
  // 9.9899998 and miss that need.
  price.lastConsumePrice = 9.99;
  freq.userConsumptionFrequencyGrade = 3;
  // In the last case the three needs are equal, and the package that stands first in the cell is
  // expected.
  const std::vector<Case> cases = {
      {"4#3#11|4#7#12", warn8, 11},
      {"4#3#11|4#7#12", warn2, 0},
      {"6#0#1|-1#0#2", warn8, 0},          // unknown consumption types never qualify
      {"5#9.99#21", price, 21},            // compared in double precision
      {"5#10#21|0#3#22", price, 0},
      {"0#3#22|5#10#21", freq, 22},
      {"1#0#31|2#0#32|3#0#33", none, 31},  // zero reaches a need of 0
  };
  for (const auto& c : cases) {
    link->offers = c.values;
    EXPECT_EQ(csvSystemUIBtnModel::GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum(LoadOne(2, c.load)),
              c.expected)
        << c.load;
  }
  // An entry of another kind has no daily packages, which answers 0 like an unreached need.
  EXPECT_EQ(csvSystemUIBtnModel::GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum(LoadOne(1, "1*50")), 0);
}

TEST_F(SystemButtonOffers, MonthlyDrawsEveryPackageAndMissesAnswerZero) {
  WriteTable("M.csv", {kHeader, Row(4, 3, "301#302#303"), Row(6, 3, "")});
  csvSystemUIBtnModel::ReadFromCSV("/config/M.csv");
  // Seeds whose first draw from 0..2 is each index.
  for (const auto& [seed, expected] : std::vector<std::pair<std::uint32_t, std::int32_t>>{{5, 301}, {1, 302}, {4, 303}}) {
    // With three packages the draw is an index from 0 to 2, so index 0 is package 301.
    TableRandom::Seed(seed);
    EXPECT_EQ(csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId(4), expected) << "seed " << seed;
  }
  std::map<std::int32_t, int> seen;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    TableRandom::Seed(seed);
    ++seen[csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId(4)];
  }
  // Three different answers mean that each package came up and that 0 never did, since a 0 would
  // be a fourth key.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId(6), 0);
  EXPECT_EQ(csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId(99), 0);
}

// Only entry 5 is consulted: grade 0 answers through entry 6 further down, but only when that
// model is passed in by hand.
TEST_F(SystemButtonOffers, DiscountMallConfigureThroughThePlayerLink) {
  WriteTable("D.csv", {kHeader, Row(5, 0, "5#0#1|10#1#2"), Row(6, 0, "5#0#9")});
  csvSystemUIBtnModel::ReadFromCSV("/config/D.csv");
  link->offers.LoginIntervalEarlyWarning = 1;
  EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallConfigure(), 2);
  // Entry 5 has the grades 0 and 1, so 4 finds nothing; the miss answers 0 and is logged.
  link->offers.LoginIntervalEarlyWarning = 4;
  EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallConfigure(), 0);
  EXPECT_TRUE(log->Contains("GetDiscountMallConfigure"));
  EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallModelWithGrade(csvSystemUIBtnModel::GetItemData(6), 0)->configure, 9);

  TablePlayerLink::Install(nullptr);
  EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallConfigure(), 0);
  // Empties the tables and puts a link back, so the missing entry 5 is the one reason left for the
  // 0 below.
  TableRegistry::ResetAll();
  link = InstallMemoryLink();
  EXPECT_EQ(csvSystemUIBtnModel::GetDiscountMallConfigure(), 0);  // no entry 5
}

}  // namespace
