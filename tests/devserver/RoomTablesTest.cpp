// The rooms' own reader of the map, bet and level tables: the sample tables, the file rules, rows
// that do not read, and folders the server cannot use (the server then runs without purchases).
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "devserver/HallServer.h"
#include "devserver/RoomTables.h"
#include "RoomFixture.h"
#include "support/TempDir.h"

namespace devserver {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// A folder with small tables; each text may be replaced by a test.
struct Tables {
  testsupport::TempDir dir{"room-tables"};
  std::string map = "Id,Name,Map_Type,Ticket_cost,Extra_cost,Mark_exp,Scale\r\n1,One,0,10#20#40#80,0,1#2#4#8,1*3#4|2*4#5\r\n";
  std::string bet = "Id,Name,Unlock_level,Bet_num\r\n0,x1,1,1\r\n1,x2,5,2\r\n";
  std::string level = "Level,Upgrade_exp,Festival_cost\r\n1,100,11\r\n2,400,12\r\n";
  const std::filesystem::path& Save() {
    Write(dir / "Mod_BigMap.csv", map);
    Write(dir / "Mod_BetChange.csv", bet);
    Write(dir / "Mod_Level.csv", level);
    return dir.Path();
  }
};

TEST(RoomTables, SampleTablesGivePricesRewardsAndPictureSizes) {
  std::string error;
  auto tables = RoomTables::Load(roomtest::SampleTables(), &error);
  ASSERT_TRUE(tables) << error;
  const RoomMapRow* one = tables->Map(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->ticketCost, (std::map<int32_t, int32_t>{{1, 10}, {2, 20}, {4, 40}, {8, 80}}));
  EXPECT_EQ(one->markExp, (std::map<int32_t, int32_t>{{1, 1}, {2, 2}, {4, 4}, {8, 8}}));
  EXPECT_EQ(one->pieces, 12);
  const RoomMapRow* festival = tables->Map(9);
  ASSERT_TRUE(festival);
  EXPECT_EQ(festival->mapType, 2);
  EXPECT_EQ(festival->extraCost, 50);
  ASSERT_TRUE(tables->Bet(1));
  EXPECT_EQ(tables->Bet(1)->name, "x2");
  EXPECT_EQ(tables->Bet(1)->unlockLevel, 5);
  EXPECT_EQ(tables->Bet(3)->betNum, 4);
  EXPECT_FALSE(tables->Bet(4));
  EXPECT_EQ(tables->Level(3)->festivalCost, 13);
  EXPECT_EQ(tables->Level(500)->level, 20) << "a level past the table takes its last row";
  EXPECT_FALSE(tables->Map(99));
}

TEST(RoomTables, FileRulesOfTheReader) {
  Tables t;
  // LF lines, an empty line, a spreadsheet's empty row, a short row, a cell past the header.
  t.bet = "Id,Name,Unlock_level,Bet_num\n\n,,,\n0,x1,1,1\n1,x2,5\n2,x3,10,3,extra\n";
  // A row whose prices are not four parts has none; the row stays.
  t.map += "2,Two,0,10#20#40,0,1#2#4#8,1*2#2\r\n";
  std::string error;
  auto tables = RoomTables::Load(t.Save(), &error);
  ASSERT_TRUE(tables) << error;
  EXPECT_TRUE(tables->Bet(0));
  EXPECT_FALSE(tables->Bet(1)) << "too few cells: dropped";
  ASSERT_TRUE(tables->Bet(2));
  EXPECT_EQ(tables->Bet(2)->betNum, 3);
  ASSERT_TRUE(tables->Map(2));
  EXPECT_TRUE(tables->Map(2)->ticketCost.empty());
  EXPECT_EQ(tables->Map(2)->pieces, 4);
}

TEST(RoomTables, RowsThatDoNotReadAreLeftOutWithALine) {
  Tables t;
  t.map += "2,Two,zero,10#20#40#80,0,1#2#4#8,1*3#4\r\n3,Three,0,10#x#40#80,0,1#2#4#8,1*3#4\r\n4,Four,0,10#20#40#80,0,1#2#4#8,1\r\n";
  t.level += "3,lots,13\r\n";
  std::vector<std::string> lines;
  std::string error;
  auto tables = RoomTables::Load(t.Save(), &error, [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(tables) << error;
  EXPECT_TRUE(tables->Map(1));
  for (int id : {2, 3, 4}) EXPECT_FALSE(tables->Map(id)) << id;
  EXPECT_EQ(tables->Level(3)->level, 2) << "level 3 left out: the last row read";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "tables: Mod_BigMap.csv line 3: Map_Type is not an integer, row left out",
                       "tables: Mod_BigMap.csv line 4: Ticket_cost is not four integers, row left out",
                       "tables: Mod_BigMap.csv line 5: Scale has no rows and columns, row left out",
                       "tables: Mod_Level.csv line 4: Upgrade_exp is not an integer, row left out",
                   }));
}

TEST(RoomTables, UnusableFoldersRunTheServerWithoutPurchases) {
  struct Case {
    const char* label;
    std::function<void(Tables&)> spoil;  // nothing: the folder does not exist
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"no folder", nullptr, "cannot read "},
      {"missing file", [](Tables& t) { std::filesystem::remove(t.dir / "Mod_Level.csv"); }, "cannot read "},
      {"missing column", [](Tables& t) { Write(t.dir / "Mod_BetChange.csv", "Id,Name,Bet_num\r\n0,x1,1\r\n"); },
       "Mod_BetChange.csv has no column Unlock_level"},
      {"no usable row", [](Tables& t) { Write(t.dir / "Mod_BigMap.csv", "Id,Name,Map_Type,Ticket_cost,Extra_cost,Mark_exp,Scale\r\n"); },
       "Mod_BigMap.csv has no usable rows"},
      {"empty file", [](Tables& t) { Write(t.dir / "Mod_BigMap.csv", ""); }, "holds no lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Tables t;
    std::filesystem::path dir = t.Save();
    if (c.spoil) c.spoil(t);
    else dir /= "missing";
    std::string error;
    EXPECT_FALSE(RoomTables::Load(dir, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;

    std::mutex mutex;
    std::vector<std::string> lines;
    HallOptions options;
    options.tables = dir.string();
    options.log = [&](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    };
    HallServer server(options);
    ASSERT_TRUE(server.Start());
    EXPECT_FALSE(server.GameRooms().HasTables());
    std::vector<std::string> logged;
    {
      std::lock_guard<std::mutex> lock(mutex);
      logged = lines;
    }
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0], "rooms: no tables (" + error + "); every card purchase is refused");
  }
}

}  // namespace
}  // namespace devserver
