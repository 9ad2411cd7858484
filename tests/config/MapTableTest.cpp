// The map table's composite cells, picture pages, centre search and event links, on small files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/TableRegistry.h"
#include "config/csvBigMapModel.h"
#include "support/TableFixture.h"

namespace {

using bingo::BigMapModel;
using bingo::csvBigMapModel;
using bingo::TableError;

// The order of these 22 names must match MapRow::Line(), which joins its cells by position.
// Columns left out here, such as the one behind IconAnimationABPath, are the absent ones that the
// "optional columns absent" case relies on.
const std::string kHeader =
    "Id,Name,Number,Map_Type,Ball_Type,Level_unlock,Ticket_cost,Extra_cost,Server_Type,Opening_item,Puzzlecard,"
    "Mark_exp,Mark_score,Scale,Progress_rewards,Complete_rewards,Picture_rewards,Ticket_rewards,Event_id,Card_pos,"
    "Switch,Play_type";

// The defaults make a row that loads without error, so a test changes only the cell it is about.
// Cells are joined without quoting, so a comma inside a value would shift the columns after it.
struct MapRow {
  std::string id = "1", number = "1", mapType = "0", unlock = "0#1#0", ticketCost = "10#20#40#80", puzzle = "2",
              markExp = "1#2#4#8", markScore = "5#10#20#40", scale = "1*3#4", progress = "1|4#4001#20",
              complete = "1*4001#4001#100", pictureRewards = "1", tickets = "1*5", cardPos = "1#2", sw = "1";
  // Builds the row in the order of kHeader. The name is "L" plus the id, and the cells no test
  // varies are literals: Extra_cost 0, Opening_item 2001, Event_id 0.
  std::string Line() const {
    return id + ",L" + id + "," + number + "," + mapType + ",0," + unlock + "," + ticketCost + ",0,1,2001," + puzzle +
           "," + markExp + "," + markScore + "," + scale + "," + progress + "," + complete + "," + pictureRewards +
           "," + tickets + ",0," + cardPos + "," + sw + ",1";
  }
};

// Id and number get the same value, so a test that must tell the two lookups apart has to set the
// number afterwards.
MapRow Row(int id, std::string unlock) {
  MapRow r;
  r.id = r.number = std::to_string(id);
  r.unlock = std::move(unlock);
  return r;
}

class MapTable : public testsupport::TableFixture {
 protected:
  // The link has to be in place before Load, because reading the table without one throws.
  void SetUp() override {
    TableFixture::SetUp();
    link = InstallMemoryLink();
  }
  void Load(const std::vector<MapRow>& rows, const std::string& header = kHeader) {
    std::vector<std::string> lines = {header};
    for (const auto& r : rows) lines.push_back(r.Line());
    WriteTable("Map.csv", lines);
    csvBigMapModel::ReadFromCSV("/config/Map.csv");
  }
  // The player's side of the table. Tests set its level and read back the event links and the
  // picture pages the load wrote to it.
  std::shared_ptr<testsupport::MemoryPlayerLink> link;
};

TEST_F(MapTable, CompositeCellsOfOneRow) {
  struct Case {
    const char* what;
    // Both members are plain function pointers, so the lambdas in the table cannot capture
    // anything.
    void (*edit)(MapRow&);
    void (*check)(const BigMapModel&);
  };
  using Map = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Costs get the keys 1, 2, 4 and 8 by position, so "10#20#40#80" gives 1:10, 2:20, 4:40, 8:80.
  // With any other number of parts tried here the map stays empty instead of being filled in part.
  const std::vector<Case> cases = {
      {"four costs", [](MapRow&) {},
       [](const BigMapModel& m) { EXPECT_EQ(Map(m.Ticket_costDic.begin(), m.Ticket_costDic.end()), (Map{{1, 10}, {2, 20}, {4, 40}, {8, 80}})); }},
      {"three costs leave the map empty", [](MapRow& r) { r.ticketCost = "10#20#40"; },
       [](const BigMapModel& m) { EXPECT_TRUE(m.Ticket_costDic.Empty()); }},
      {"an empty cost leaves the map empty", [](MapRow& r) { r.ticketCost = ""; r.markExp = ""; },
       [](const BigMapModel& m) { EXPECT_TRUE(m.Ticket_costDic.Empty()); EXPECT_TRUE(m.Mark_expDic.Empty()); }},
      {"main-line unlock with an event flag", [](MapRow& r) { r.unlock = "0#5#1"; },
       [](const BigMapModel& m) {
         // In "0#5#1" the first part is the game type, the second goes to both unlock fields, and
         // the third, 1, sets the flag.
         EXPECT_EQ(m.gameType, 0); EXPECT_EQ(m.Level_unlock, 5); EXPECT_EQ(m.Level_unlock2, 5); EXPECT_TRUE(m.hasHalloween);
       }},
      {"event unlock reads two parts", [](MapRow& r) { r.unlock = "1#12#x"; },
       [](const BigMapModel& m) {
         // The "x" is no integer, so loading at all shows that the third part is not read for type
         // 1. The 12 lands in halloweenId and Level_unlock2, while Level_unlock stays 0.
         EXPECT_EQ(m.gameType, 1); EXPECT_EQ(m.halloweenId, 12); EXPECT_EQ(m.Level_unlock, 0); EXPECT_EQ(m.Level_unlock2, 12);
       }},
      {"progress rewards by row, with a bad reward as an empty entry",
       [](MapRow& r) { r.progress = "1|1#2001#1|4#4001#50*2|1#2002#1*1|4#4100#2|oops"; },
       [](const BigMapModel& m) {
         // Stars separate the entries and the number before the first bar is the row. The three
         // entries therefore name rows 1, 2 and 1 again.
         ASSERT_EQ(m.progress_rewardDic.Keys(), (std::vector<std::int32_t>{1, 2}));
         const auto& row1 = *m.progress_rewardDic.Find(1);  // the repeated row 1 replaced the first list
         ASSERT_EQ(row1.size(), 2u);
         EXPECT_EQ(row1[0]->at("Id"), 4100);
         EXPECT_EQ(row1[0]->at("Num"), 2);
         // "oops" keeps its place in the list as a null pointer, so code walking a reward list has
         // to test each entry before using it.
         EXPECT_EQ(row1[1], nullptr);
         EXPECT_EQ(m.progress_rewardDic.Find(2)->at(0)->at("Id"), 2002);
       }},
      {"a completion reward stops at its second star", [](MapRow& r) { r.complete = "1*4001#0#100*4002#0#5"; },
       [](const BigMapModel& m) {
         // The stars cut the cell into "1", "4001#0#100" and "4002#0#5". Only the middle part
         // becomes a reward, with its numbers taken as Type, Id and Num.
         ASSERT_EQ(m.Complete_rewardArr.size(), 1u);
         EXPECT_EQ(*m.Complete_rewardArr[0], (std::map<std::string, std::int32_t>{{"Type", 4001}, {"Id", 0}, {"Num", 100}}));
       }},
      {"an empty completion cell gives an empty list", [](MapRow& r) { r.complete = ""; },
       [](const BigMapModel& m) { EXPECT_TRUE(m.Complete_rewardArr.empty()); }},
      {"puzzle card is an integer kept as a float", [](MapRow& r) { r.puzzle = "7"; },
       [](const BigMapModel& m) { EXPECT_EQ(m.Puzzlecard, 7.0f); }},
      {"page 1 of several", [](MapRow& r) { r.scale = "1*3#4|2*4#5"; r.tickets = "1*5|2*8"; },
       [](const BigMapModel& m) {
         // Loading applies page 1, "1*3#4" and "1*5". The whole ticket cell is kept as text as
         // well, so a later page can still be taken from it.
         EXPECT_EQ(m.RowsAndColumns, (std::vector<std::int32_t>{3, 4})); EXPECT_EQ(m.Ticket_rewards, 5);
         EXPECT_EQ(m.Ticket_rewardsStr, "1*5|2*8");
       }},
      {"optional columns absent", [](MapRow&) {},
       [](const BigMapModel& m) {
         EXPECT_EQ(m.IconAnimationABPath, std::nullopt); EXPECT_EQ(m.AniPicCount, 0);
         EXPECT_EQ(m.IconAndSuoLueABPath, "PlayMainline/playmainline.respak");
       }},
  };
  for (const auto& c : cases) {
    // Each case loads a row with id 1 again, and a second load without a reset is an error. The
    // fresh link keeps one case's player state out of the next.
    bingo::TableRegistry::ResetAll();
    link = InstallMemoryLink();
    MapRow r;
    c.edit(r);
    Load({r});
    auto model = csvBigMapModel::GetBigMapData(1);
    // The case name is streamed here because the trace below is not yet set. Stopping on null is
    // needed, as the check dereferences the model.
    ASSERT_NE(model, nullptr) << c.what;
    SCOPED_TRACE(c.what);
    c.check(*model);
  }
}

TEST_F(MapTable, PicturePages) {
  MapRow r;
  r.scale = "1*3#4|2*4#5";
  r.tickets = "1*5|2*8";
  r.complete = "1*4001#0#100|2*4100#0#2";
  Load({r});
  auto m = csvBigMapModel::GetBigMapData(1);
  // Page 1 is 3 by 4, so the card count is 12.
  EXPECT_EQ(csvBigMapModel::Getcard_sum(1), 12);

  // Page 2 is read from the "2*4#5" part, giving 4 by 5 and 20 cards. Getcard_sum takes only the
  // id, so its answer has to follow whichever page was applied last.
  csvBigMapModel::ApplyPage(m, 2);
  EXPECT_EQ(m->RowsAndColumns, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvBigMapModel::Getcard_sum(1), 20);
  EXPECT_EQ(m->Ticket_rewards, 8);
  ASSERT_EQ(m->Complete_rewardArr.size(), 1u);
  // The completion reward is replaced by that of page 2, not added to the one from page 1, hence
  // one entry of type 4100.
  EXPECT_EQ(m->Complete_rewardArr[0]->at("Type"), 4100);

  // Beyond the last page: numbers and pieces stay, the completion reward empties.
  csvBigMapModel::ApplyPage(m, 3);
  EXPECT_EQ(m->RowsAndColumns, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvBigMapModel::Getcard_sum(1), 20);
  EXPECT_EQ(m->Ticket_rewards, 8);
  EXPECT_TRUE(m->Complete_rewardArr.empty());

  // Page 0 and a malformed page are errors that leave the row as it was.
  csvBigMapModel::ApplyPage(m, 2);
  // Pages count from 1, so both 0 and -1 are out of range for the applying call and for the one
  // that only reads the size.
  for (int page : {0, -1}) {
    EXPECT_THROW(csvBigMapModel::ApplyPage(m, page), TableError);
    EXPECT_THROW(csvBigMapModel::GetPicRowsAndColumns(m, page), TableError);
  }
  // Editing the model's text is enough, since ApplyPage reads it at each call. "2-4#5" lacks the
  // star and "2*4" below lacks the second number.
  m->Scale = "1*3#4|2-4#5";
  EXPECT_THROW(csvBigMapModel::ApplyPage(m, 2), TableError);
  m->Scale = "1*3#4|2*4";
  EXPECT_THROW(csvBigMapModel::ApplyPage(m, 2), TableError);
  // These are the values of page 2, applied before the loop. A failed call that had written one
  // field before throwing would show up in one of the four checks.
  EXPECT_EQ(m->RowsAndColumns, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(csvBigMapModel::Getcard_sum(1), 20);
  EXPECT_EQ(m->Ticket_rewards, 8);
  EXPECT_EQ(m->Complete_rewardArr.size(), 1u);
}

TEST_F(MapTable, CentreSearchAndNearestEventLevel) {
  // Unlock levels 1, 3, 6; ids 2 and 3 carry event rows 50 and 51; row 4 is flagged without an event row.
  Load({Row(1, "0#1#0"), Row(2, "0#3#1"), Row(3, "0#6#1"), Row(4, "0#8#1"), Row(7, "0#10#0"), Row(50, "1#2"),
        Row(51, "1#3")});
  struct Case {
    std::int32_t level, centre, nearest;  // nearest 0: none
  };
  // At level 5 the highest unlock not above it is 3, so the centre is id 2, which is flagged and
  // linked to event row 50. At level 1 the centre is id 1, not flagged, so the answer comes from
  // its neighbour 2.
  for (const Case& c : std::vector<Case>{{1, 1, 50},    // neighbour id 2 (one higher)
                                         {2, 1, 50},    // between unlocks: the lower
                                         {3, 2, 50},    // the centre's own event row
                                         {5, 2, 50},
                                         {6, 3, 51},
                                         {8, 4, 51},    // flagged, no link: lower neighbour 3
                                         {12, 7, 0},    // neighbours 6 and 8 do not exist
                                         {0, 50, 0},    // event rows are unlocked at 0
                                         {-3, -1, 0},
                                         {INT32_MAX, 7, 0},  // a level far above the table's highest
                                         {INT32_MIN, -1, 0}}) {
    // The centre search gets the level as an argument, but the nearest-model search reads it from
    // the link, so both must be given the same value.
    link->level = c.level;
    EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(c.level), c.centre) << "level " << c.level;
    auto nearest = csvBigMapModel::GetNearestActiveModel();
    EXPECT_EQ(nearest ? nearest->Id : 0, c.nearest) << "level " << c.level;
  }
  // Starting from row 4 itself gives null, although level 8 with the same centre finds 51. The
  // step to a neighbour is therefore not part of this call.
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModelWithMainLineModel(csvBigMapModel::GetBigMapData(4)), nullptr);
}

TEST_F(MapTable, EventRowLinksOnlyToAMainLineRowAboveIt) {
  Load({Row(60, "1#2"), Row(2, "0#3#1"), Row(61, "1#2")});
  // The second unlock part of an event row is the id of its main-line row. Row 60 comes before row
  // 2 and finds nothing to link to; row 61 comes after it and gives 61 to 2.
  EXPECT_EQ(link->halloweenId_gameIdDic, (std::map<std::int32_t, std::int32_t>{{61, 2}}));
  // The table's own dictionary runs the other way, keyed by the main-line id.
  EXPECT_EQ(csvBigMapModel::gameId_halloweenIdDic.Keys(), std::vector<std::int32_t>{2});
  EXPECT_NE(csvBigMapModel::GetBigMapData(60), nullptr);  // stored without a link
}

TEST_F(MapTable, CentreSearchStepsOverTheGapsBetweenUnlockLevels) {
  // Unlock levels two billion apart; the first row at 900000000 has no id above 0, a later one does.
  auto noId = Row(0, "0#900000000#0");
  // With the default "1" in this cell an id of 0 is an error, as the "named id 0" case shows. With
  // -1 the row loads.
  noId.pictureRewards = "-1";
  Load({Row(1, "0#-2000000000#0"), Row(2, "0#5#0"), noId, Row(4, "0#900000000#0"), Row(3, "0#2000000000#0")});
  struct Case {
    std::int32_t level, centre;
  };
  // Level 4 lies below the unlock at 5, so the answer jumps down to the row at -2000000000. Going
  // one level at a time would take two billion steps there, and at INT32_MIN there is no lower
  // integer to step to.
  for (const Case& c : std::vector<Case>{{INT32_MAX, 3},
                                         {2000000000, 3},
                                         {1999999999, 2},  // 900000000 is passed over: its first row has id 0
                                         {4, 1},
                                         {-1999999999, 1},
                                         {-2000000000, 1},
                                         {-2000000001, -1},
                                         {INT32_MIN, -1}}) {
    EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(c.level), c.centre) << "level " << c.level;
  }
}

TEST_F(MapTable, CentreSearchOnAnEmptyTableEnds) {
  Load({});
  // A table with only a header loads without error, and the search reports -1 for no row.
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId(50), -1);
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel(), nullptr);
}

TEST_F(MapTable, LookupsByNumberUnlockLevelAndId) {
  auto r = Row(5, "0#4#0");
  // Number 9 differs from id 5, so a lookup that mixed up the two would fail one of the first two
  // checks.
  r.number = "9";
  r.cardPos = "3#1";
  Load({Row(1, "0#1#0"), r});
  EXPECT_EQ(csvBigMapModel::GetModelWithNumber(9)->Id, 5);
  EXPECT_EQ(csvBigMapModel::GetModelWithNumber(5), nullptr);
  EXPECT_EQ(csvBigMapModel::GetBigMapDataWithUnlockLevel(4)->Id, 5);
  // Row 1 unlocks at 1, below 2, yet the answer is -1: this lookup does not fall back to a lower
  // row the way GetLastOpenGameId does.
  EXPECT_EQ(csvBigMapModel::GetLastOpenGameId2(2), -1);
  EXPECT_EQ(csvBigMapModel::GetCard_pos(5), (std::vector<std::int32_t>{3, 1}));
  // Missing rows are answered by kind: an empty optional for lists, -1 for numbers and a null
  // pointer for models.
  EXPECT_EQ(csvBigMapModel::GetCard_pos(6), std::nullopt);
  EXPECT_EQ(csvBigMapModel::GetEvent_id(6), -1);
  EXPECT_EQ(csvBigMapModel::Getcard_sum(6), -1);
  // The default cell "1|4#4001#20" holds one reward for row 1. Row 2 is absent, which is told
  // apart from an empty list.
  EXPECT_EQ(csvBigMapModel::GetRowProgressRewardArr(5, 1)->size(), 1u);
  EXPECT_EQ(csvBigMapModel::GetRowProgressRewardArr(5, 2), std::nullopt);
  EXPECT_EQ(csvBigMapModel::GetCompleteRewardArr(7), std::nullopt);
}

TEST_F(MapTable, ErrorsStopAtTheRowAndWriteNothingOfIt) {
  struct Case {
    const char* what;
    void (*edit)(MapRow&);
    // The column the error must name. It is not always the edited cell: a bad ticket page is
    // reported under Scale.
    const char* column;
  };
  const std::vector<Case> cases = {
      {"bad integer", [](MapRow& r) { r.number = "1.5"; }, "Number"},
      {"empty unlock", [](MapRow& r) { r.unlock = ""; }, "Level_unlock"},
      {"short main-line unlock", [](MapRow& r) { r.unlock = "0#5"; }, "Level_unlock"},
      {"short event unlock", [](MapRow& r) { r.unlock = "1"; }, "Level_unlock"},
      {"cost part not an integer", [](MapRow& r) { r.ticketCost = "1#2#x#4"; }, "Ticket_cost"},
      {"empty card positions", [](MapRow& r) { r.cardPos = ""; }, "Card_pos"},
      {"empty progress rewards", [](MapRow& r) { r.progress = ""; }, "Progress_rewards"},
      {"page 1 without a star", [](MapRow& r) { r.scale = "3#4"; }, "Scale"},
      {"page 1 with one number", [](MapRow& r) { r.scale = "1*3"; }, "Scale"},
      {"ticket page without a part after the star", [](MapRow& r) { r.tickets = "1"; }, "Scale"},
      {"repeated named id", [](MapRow& r) { r.id = "1"; }, "Id"},
      {"named id 0", [](MapRow& r) { r.id = "0"; }, "Id"},
  };
  for (const auto& c : cases) {
    bingo::TableRegistry::ResetAll();
    link = InstallMemoryLink();
    MapRow bad = Row(2, "0#3#0");
    bad.mapType = "2";  // a festival row: it would reach holidayArr
    c.edit(bad);
    try {
      // The faulty row stands between two good ones, so the checks below show both that row 1 was
      // kept and that row 3 was never reached.
      Load({Row(1, "0#1#1"), bad, Row(3, "1#1")});
      ADD_FAILURE() << c.what << ": no error";
    } catch (const TableError& e) {
      EXPECT_EQ(e.path(), "/config/Map.csv") << c.what;
      EXPECT_EQ(e.line(), 3u) << c.what;
      EXPECT_EQ(e.column(), c.column) << c.what << ": " << e.what();
    }
    EXPECT_EQ(csvBigMapModel::dict.Keys(), std::vector<std::int32_t>{1}) << c.what;
    // Key 0 is expected beside row 1 although no stored row has that id, so the names cannot be
    // counted to get the number of rows.
    EXPECT_EQ(csvBigMapModel::name.Keys(), (std::vector<std::int32_t>{0, 1})) << c.what;
    EXPECT_TRUE(csvBigMapModel::holidayArr.empty()) << c.what;
    EXPECT_EQ(link->pages, (std::map<std::int32_t, std::int32_t>{{1, 1}})) << c.what;
    EXPECT_EQ(csvBigMapModel::scaleID.Keys(), std::vector<std::int32_t>{1}) << c.what;
  }
}

TEST_F(MapTable, SecondLoadFailsAtOnceAndKeepsTheFirst) {
  Load({Row(1, "0#1#1"), Row(5, "1#1")});
  // No reset comes between the two loads, so the reader itself must refuse before it touches the
  // dictionaries or the player's links.
  EXPECT_THROW(csvBigMapModel::ReadFromCSV("/config/Map.csv"), TableError);
  EXPECT_EQ(csvBigMapModel::dict.Keys(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(link->halloweenId_gameIdDic, (std::map<std::int32_t, std::int32_t>{{5, 1}}));
}

TEST_F(MapTable, WithoutAPlayerLinkNothingIsRead) {
  // Takes away the link that SetUp installed.
  bingo::TablePlayerLink::Install(nullptr);
  WriteTable("Map.csv", {kHeader, MapRow().Line()});
  try {
    csvBigMapModel::ReadFromCSV("/config/Map.csv");
    ADD_FAILURE() << "no error";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("no player state link"), std::string::npos);
  }
  EXPECT_TRUE(csvBigMapModel::dict.Empty());
  EXPECT_TRUE(csvBigMapModel::name.Empty());
  // The file is not even in the cache of parsed tables, so the missing link is noticed before any
  // reading.
  EXPECT_TRUE(bingo::CsvMgr::AllCsvDic.empty());

  // Readers of the player's level answer as for a missing row.
  link = InstallMemoryLink();
  // This load works without a reset because the refused one left nothing behind.
  Load({Row(1, "0#1#1"), Row(5, "1#1")});
  ASSERT_NE(csvBigMapModel::GetNearestActiveModel(), nullptr);
  bingo::TablePlayerLink::Install(nullptr);
  EXPECT_EQ(csvBigMapModel::GetNearestActiveModel(), nullptr);
}

TEST_F(MapTable, EventLinkAlreadyInThePlayerMapIsAnError) {
  // Event row 5 is already tied to game 9, while the table would tie it to row 1. The load must
  // throw instead of overwriting the player's entry.
  link->halloweenId_gameIdDic[5] = 9;
  EXPECT_THROW(Load({Row(1, "0#1#1"), Row(5, "1#1")}), TableError);
  // The clash has to be found before either the table's reverse link or row 5 itself is stored,
  // otherwise the two maps would disagree.
  EXPECT_TRUE(csvBigMapModel::gameId_halloweenIdDic.Empty());
  EXPECT_EQ(csvBigMapModel::dict.Keys(), std::vector<std::int32_t>{1});
}

}  // namespace
