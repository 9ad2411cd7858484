/*
 * Turns three CSV files into lookup maps in two stages. ReadCsvTable checks the size and splits
 * the text into cells, and ReadWithColumns rejects a table that lacks a required column. EachRow
 * then hands the kept rows to a callback that converts cells through RowReader and stores the
 * finished row; a cell that does not convert throws, which costs that row alone. Load gives tables
 * only when all three files leave at least one row. The lookups return pointers into its maps,
 * which must not outlive the RoomTables object.
 */
#include "devserver/RoomTables.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

constexpr std::uintmax_t kMaxTableBytes = 4 << 20;

// Gives at least one part, so callers may take [0] unchecked, and keeps empty parts: "a,,b" gives
// "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// Cell readers throw std::invalid_argument with the column's name; the loader leaves the row out.
class RowReader {
 public:
  RowReader(const CsvTable& table, const CsvTable::Row& row) : table_(table), row_(row) {}

  const std::string& Text(const std::string& column) const {
    // Column gives -1 for an unknown name, which would index far outside the cells. So each name
    // read here has to be in the list that Load passes to ReadWithColumns; ReadCsvTable has
    // already dropped rows shorter than the header.
    return row_.cells[static_cast<size_t>(table_.Column(column))];
  }
  int32_t Int(const std::string& column) const {
    auto v = engine::ParseInt32(Text(column));
    if (!v) throw std::invalid_argument(column + " is not an integer");
    return *v;
  }
  // c1#c2#c4#c8 as card count -> value; another number of parts gives no entries.
  std::map<int32_t, int32_t> PerCardCount(const std::string& column) const {
    std::map<int32_t, int32_t> values;
    auto parts = Split(Text(column), '#');
    if (parts.size() != 4) return values;
    const int32_t counts[] = {1, 2, 4, 8};
    for (size_t i = 0; i < 4; ++i) {
      auto v = engine::ParseInt32(parts[i]);
      if (!v) throw std::invalid_argument(column + " is not four integers");
      // "10#20#40#80" gives 1->10, 2->20, 4->40 and 8->80. An empty result keeps the row, and a
      // purchase on that map then finds no price.
      values[counts[i]] = *v;
    }
    return values;
  }
  // page|page|..., a page being label*rows#columns: rows x columns of the first page.
  int32_t FirstPagePieces(const std::string& column) const {
    auto page = Split(Split(Text(column), '|')[0], '*');
    if (page.size() < 2) throw std::invalid_argument(column + " has no rows and columns");
    auto numbers = Split(page[1], '#');
    if (numbers.size() < 2) throw std::invalid_argument(column + " has no rows and columns");
    auto rows = engine::ParseInt32(numbers[0]), columns = engine::ParseInt32(numbers[1]);
    // The product is taken in 64 bits and held to 10000, so the int32 product below cannot
    // overflow. A first page of "x*3#4" gives 12.
    if (!rows || !columns || *rows < 0 || *columns < 0 || int64_t{*rows} * *columns > 10000)
      throw std::invalid_argument(column + " has no rows and columns");
    return *rows * *columns;
  }

 private:
  const CsvTable& table_;
  const CsvTable::Row& row_;
};

std::optional<CsvTable> ReadWithColumns(const std::filesystem::path& file, const std::vector<std::string>& needed,
                                        std::string* error) {
  auto table = ReadCsvTable(file, error);
  if (!table) return std::nullopt;
  for (const std::string& name : needed) {
    if (table->Column(name) < 0) {
      if (error) *error = file.filename().string() + " has no column " + name;
      return std::nullopt;
    }
  }
  return table;
}

// Runs `read` for each row; a row that throws is logged and left out.
template <typename F>
void EachRow(const std::filesystem::path& file, const CsvTable& table, const std::function<void(const std::string&)>& log,
             F read) {
  for (const CsvTable::Row& row : table.rows) {
    try {
      // The callbacks store a row only after all its cells are read, so a cell that throws leaves
      // nothing half-filled in the maps. Exceptions other than std::invalid_argument pass through
      // to Load's caller.
      read(RowReader(table, row));
    } catch (const std::invalid_argument& e) {
      if (log) log("tables: " + file.filename().string() + " line " + std::to_string(row.line) + ": " + e.what() + ", row left out");
    }
  }
}

}  // namespace

int CsvTable::Column(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::optional<CsvTable> ReadCsvTable(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is not loaded into memory; a missing file shows
  // up as an error code here.
  if (ec || size > kMaxTableBytes) {
    if (error) *error = "cannot read " + file.string() + (ec ? "" : " (larger than 4 MiB)");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The buffer iterators leave the stream's flags alone, so what this catches is a file that did
  // not open.
  if (!in && !in.eof()) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  CsvTable table;
  bool header = true;
  int line = 0;
  for (std::string piece : Split(text, '\n')) {
    // Counted before any skip, so the number in a log message is the line's real place in the
    // file.
    ++line;
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    if (piece.empty()) continue;
    auto cells = Split(piece, ',');
    if (header) {
      table.columns = std::move(cells);
      header = false;
      continue;
    }
    // Rows with extra cells stay; the surplus is never looked up by name. The test of piece[0]
    // relies on empty lines having been skipped above.
    if (piece[0] == ',' || cells.size() < table.columns.size()) continue;
    table.rows.push_back(CsvTable::Row{line, std::move(cells)});
  }
  if (header) {
    if (error) *error = file.string() + " holds no lines";
    return std::nullopt;
  }
  return table;
}

std::optional<RoomTables> RoomTables::Load(const std::filesystem::path& dir, std::string* error,
                                           const std::function<void(const std::string&)>& log) {
  RoomTables tables;
  const auto mapFile = dir / "Mod_BigMap.csv", betFile = dir / "Mod_BetChange.csv", levelFile = dir / "Mod_Level.csv";
  auto maps = ReadWithColumns(mapFile, {"Id", "Name", "Map_Type", "Ticket_cost", "Extra_cost", "Mark_exp", "Scale"}, error);
  if (!maps) return std::nullopt;
  auto bets = ReadWithColumns(betFile, {"Id", "Name", "Unlock_level", "Bet_num"}, error);
  if (!bets) return std::nullopt;
  auto levels = ReadWithColumns(levelFile, {"Level", "Upgrade_exp", "Festival_cost"}, error);
  if (!levels) return std::nullopt;

  EachRow(mapFile, *maps, log, [&](const RowReader& r) {
    RoomMapRow row;
    row.id = r.Int("Id");
    row.name = r.Text("Name");
    row.mapType = r.Int("Map_Type");
    row.ticketCost = r.PerCardCount("Ticket_cost");
    row.extraCost = r.Int("Extra_cost");
    row.markExp = r.PerCardCount("Mark_exp");
    row.pieces = r.FirstPagePieces("Scale");
    // A repeated id replaces the earlier row.
    tables.maps_[row.id] = std::move(row);
  });
  EachRow(betFile, *bets, log, [&](const RowReader& r) {
    RoomBetRow row;
    row.id = r.Int("Id");
    row.name = r.Text("Name");
    row.unlockLevel = r.Int("Unlock_level");
    row.betNum = r.Int("Bet_num");
    // The price is multiplied by this number, so a negative one would turn a cost into a negative
    // amount.
    if (row.betNum < 0) throw std::invalid_argument("Bet_num is negative");
    tables.bets_[row.id] = std::move(row);
  });
  EachRow(levelFile, *levels, log, [&](const RowReader& r) {
    RoomLevelRow row;
    row.level = r.Int("Level");
    row.upgradeExp = r.Int("Upgrade_exp");
    row.festivalCost = r.Int("Festival_cost");
    // The last kept row in file order, which need not be the highest level.
    tables.lastLevel_ = row.level;
    tables.levels_[row.level] = row;
  });
  for (const auto& [file, empty] : {std::pair{mapFile, tables.maps_.empty()}, std::pair{betFile, tables.bets_.empty()},
                                    std::pair{levelFile, tables.levels_.empty()}}) {
    if (empty) {
      if (error) *error = file.string() + " has no usable rows";
      return std::nullopt;
    }
  }
  return tables;
}

const RoomMapRow* RoomTables::Map(int32_t id) const {
  auto it = maps_.find(id);
  return it == maps_.end() ? nullptr : &it->second;
}

const RoomBetRow* RoomTables::Bet(int32_t id) const {
  auto it = bets_.find(id);
  return it == bets_.end() ? nullptr : &it->second;
}

const RoomLevelRow* RoomTables::Level(int32_t level) const {
  auto it = levels_.find(level);
  if (it != levels_.end()) return &it->second;
  // With a last row for level 50, level 51 and a gap at level 7 both get row 50. Load guarantees
  // that this row exists; a default-built object gives null.
  it = levels_.find(lastLevel_);
  return it == levels_.end() ? nullptr : &it->second;
}

}  // namespace devserver
