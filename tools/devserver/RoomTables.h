// The rooms' prices and rewards: the map, bet and level tables read from a folder with a reader of
// the server's own. The client's table classes keep process-wide state, and the in-process tests run
// client and server in one process, so the server never goes through them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct RoomMapRow {
  int32_t id = 0;
  std::string name;
  int32_t mapType = 0;                 // 2: a festival level, whose cards cost extra
  std::map<int32_t, int32_t> ticketCost;  // card count (1, 2, 4, 8) -> tickets
  int32_t extraCost = 0;
  std::map<int32_t, int32_t> markExp;  // card count -> experience
  int32_t pieces = 0;                  // rows x columns of the first picture page
};

struct RoomBetRow {
  int32_t id = 0;
  std::string name;
  int32_t unlockLevel = 0;
  int32_t betNum = 1;
};

struct RoomLevelRow {
  int32_t level = 0;
  int32_t upgradeExp = 0;
  int32_t festivalCost = 0;
};

class RoomTables {
 public:
  // Reads Mod_BigMap.csv, Mod_BetChange.csv and Mod_Level.csv from `dir`. A missing or unreadable
  // file, a missing column or a table without rows: nothing, with the reason. A row whose cells do
  // not read is left out with a line through `log`; the other rows stay.
  static std::optional<RoomTables> Load(const std::filesystem::path& dir, std::string* error,
                                        const std::function<void(const std::string&)>& log = {});

  const RoomMapRow* Map(int32_t id) const;
  const RoomBetRow* Bet(int32_t id) const;
  // The level's row; a level without one takes the last row of the file, as the client reads it.
  const RoomLevelRow* Level(int32_t level) const;

  size_t MapCount() const { return maps_.size(); }

 private:
  std::map<int32_t, RoomMapRow> maps_;
  std::map<int32_t, RoomBetRow> bets_;
  std::map<int32_t, RoomLevelRow> levels_;
  int32_t lastLevel_ = 0;
};

// One CSV table as text cells: the header's names and the data rows, by the client's file rules
// (CR LF or LF lines, empty lines and lines that start with a comma skipped, no quoting, a row with
// fewer cells than the header dropped). Nothing, with the reason, when the file cannot be read.
struct CsvTable {
  std::vector<std::string> columns;
  struct Row {
    int line = 0;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
  int Column(const std::string& name) const;  // -1 when absent
};
std::optional<CsvTable> ReadCsvTable(const std::filesystem::path& file, std::string* error);

}  // namespace devserver
