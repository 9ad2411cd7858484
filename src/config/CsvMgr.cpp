/*
 * Turns configuration CSV text into immutable row lists and caches them by path. ReadLocalCsv
 * looks in the cache first, then confines the path to the persistent data folder, reads the file
 * and hands its bytes to Parse; GetData and ReplaceCached bring their own text to the same parser.
 * A list owns its bytes and the cells are offsets into them, so a row is usable only while its
 * list is held. GetRow stands apart: it splits a single line and understands quotes, which Parse
 * treats as plain cell text.
 */
#include "config/CsvMgr.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "config/ConfigFiles.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"

namespace bingo {

std::optional<std::size_t> CsvHeader::IndexOf(std::string_view column) const {
  auto it = index_.find(column);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> CsvRow::Get(std::string_view column) const {
  auto index = list_->header_->IndexOf(column);
  if (!index) return std::nullopt;
  return At(*index);
}

std::string_view CsvRow::At(std::size_t position) const {
  if (position >= list_->header_->Count()) throw std::out_of_range("CsvRow::At: no such column");
  // Cells lie row after row in one array: with 3 columns, row 2 position 1 is cell 2 * 3 + 1 = 7.
  // This holds only because Parse keeps exactly Count() cells for each row.
  const auto& cell = list_->cells_[row_ * list_->header_->Count() + position];
  return std::string_view(list_->bytes_.data() + cell.offset, cell.length);
}

std::size_t CsvRow::Size() const { return list_->header_->Count(); }
std::uint32_t CsvRow::Line() const { return list_->lines_[row_]; }
const CsvHeader& CsvRow::Header() const { return *list_->header_; }

// A fresh list with no columns and no rows, never null, so callers can iterate the result of a
// failed read without a check.
CsvRows CsvMgr::Empty() { return std::make_shared<const CsvRowList>(); }

CsvRows CsvMgr::Parse(std::string_view filepath, std::string bytes) {
  auto list = std::make_shared<CsvRowList>();
  // The bytes move into the list before any view is taken, since every cell offset refers to this
  // copy.
  list->bytes_ = std::move(bytes);
  std::string_view text = list->bytes_;
  const char* const base = text.data();
  const std::size_t size = text.size();

  // Lines end at CR LF only; a lone CR or LF stays in its cell.
  std::size_t pos = 0;
  // Shared by the header search and the row loop below, so Line() also counts skipped and dropped
  // lines.
  std::uint32_t line = 0;
  auto nextLine = [&](std::string_view& out) -> bool {
    while (pos <= size) {
      if (pos == size) return false;
      ++line;
      std::size_t scan = pos, end = size;
      while (scan < size) {
        const void* cr = std::memchr(base + scan, '\r', size - scan);
        if (!cr) break;
        std::size_t at = static_cast<const char*>(cr) - base;
        if (at + 1 < size && base[at + 1] == '\n') {
          end = at;
          break;
        }
        scan = at + 1;
      }
      out = text.substr(pos, end - pos);
      pos = end == size ? size : end + 2;
      // Blank lines ahead of the header are passed over but still counted.
      if (!out.empty()) return true;
    }
    return false;
  };

  std::string_view headerLine;
  if (!nextLine(headerLine)) {
    engine::Log::Error(std::string(filepath) + "编码格式有问题");
    return list;
  }
  if (text.find("\r\n") == std::string_view::npos && text.find('\n') != std::string_view::npos)
    engine::Log::Error(std::string(filepath) +
                       ": LF line ends without CR LF, read as one header line without rows");

  auto header = std::make_shared<CsvHeader>();
  bool repeated = false;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = headerLine.find(',', start);
    std::string_view name = headerLine.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - start);
    // A repeated name makes lookup by column ambiguous, so the whole table is given up; only the
    // first repeat is logged. Two trailing commas are enough to cause it, as both name an empty
    // column.
    if (!header->index_.emplace(std::string(name), header->names_.size()).second && !repeated) {
      repeated = true;
      engine::Log::Error(std::string(filepath) + ": the header repeats the column name \"" + std::string(name) +
                         "\", the table has no rows");
    }
    header->names_.emplace_back(name);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  list->header_ = header;
  if (repeated) return list;

  const std::size_t columns = header->names_.size();
  // Reserve for the rows there can be: no more than the CR LF lines (a bare LF ends none), and no
  // more than the bytes allow, since a kept row spends at least one byte per cell plus its CR LF.
  // The reservation so stays a small multiple of the text's size, whatever the header's width.
  std::size_t lines = 1;
  for (std::size_t i = pos + 1; i < size; ++i) lines += (base[i] == '\n') & (base[i - 1] == '\r');
  // For "Id,Coin", CR LF, "1,5", CR LF the size is 14 and pos is 9: lines is 2, the byte bound is
  // (14 - 9 + 2) / (2 + 2) = 1, so one row is reserved. The added 2 allows for a last row without
  // CR LF.
  const std::size_t rows = std::min(lines, (size - pos + 2) / (columns + 2));
  list->cells_.reserve(rows * columns);
  list->lines_.reserve(rows);
  // One pass over the bytes: a comma ends a cell, CR LF ends a line, anything else is cell text.
  auto& cells = list->cells_;
  while (pos < size) {
    ++line;
    const std::size_t first = cells.size();
    const bool commaLed = base[pos] == ',';  // the empty row of a spreadsheet export
    std::size_t taken = 0, cellStart = pos, i = pos, lineEnd = size, next = size;
    for (; i < size; ++i) {
      const char c = base[i];
      if (c == ',') {
        // Cells beyond the header's width are ignored, so a row that is too long is kept with its
        // first cells.
        if (taken < columns) {
          cells.push_back({static_cast<std::uint32_t>(cellStart), static_cast<std::uint32_t>(i - cellStart)});
          ++taken;
        }
        cellStart = i + 1;
      } else if (c == '\r' && i + 1 < size && base[i + 1] == '\n') {
        lineEnd = i;
        next = i + 2;
        break;
      }
    }
    // True only when CR LF stands at the very start of the line; no cell has been pushed then, so
    // there is nothing to roll back.
    const bool empty = lineEnd == pos;
    pos = next;
    if (empty) continue;
    // The last cell has no comma after it and is closed by the line end, or by the end of the
    // text.
    if (taken < columns) {
      cells.push_back({static_cast<std::uint32_t>(cellStart), static_cast<std::uint32_t>(lineEnd - cellStart)});
      ++taken;
    }
    if (commaLed || taken < columns) {  // short rows are dropped without a message
      // Takes back the cells of the dropped row; leaving them would shift every later row in the
      // row-times-columns arithmetic of CsvRow::At.
      cells.resize(first);
      continue;
    }
    list->lines_.push_back(line);
  }
  return list;
}

// Copies the text, because the list must own the bytes its cells point into. The result is not
// cached.
CsvRows CsvMgr::GetData(std::string_view filepath, std::string_view txt) { return Parse(filepath, std::string(txt)); }

CsvRows CsvMgr::ReadLocalCsv(std::string_view filepath) {
  // The key is the path as passed, so "/config/Mod_Ip" and "/config/Mod_Ip.csv" read the same file
  // but hold separate entries.
  if (auto it = AllCsvDic.find(filepath); it != AllCsvDic.end()) return it->second;

  std::string relative(filepath);
  if (relative.size() < 3 || relative.compare(relative.size() - 3, 3, "csv") != 0) relative += ".csv";
  const std::string fullName = engine::Folders::Persistent().string() + relative;
  std::string why;
  std::optional<std::filesystem::path> file;
  if (relative.empty() || relative[0] != '/') {
    why = "it does not begin with \"/\"";
  } else {
    // The leading "/" is cut off because JoinConfined expects a relative path.
    file = configfiles::JoinConfined(engine::Folders::Persistent(), std::string_view(relative).substr(1), &why);
  }
  if (!file) {
    engine::Log::Error("refused table path \"" + std::string(filepath) + "\": " + why);
    return Empty();
  }

  std::string bytes, error;
  switch (configfiles::ReadWhole(*file, kMaxFileBytes, bytes, &error)) {
    case configfiles::ReadStatus::Ok:
      break;
    case configfiles::ReadStatus::Missing:
      engine::Log::Error("找不到配置文件：" + fullName);
      return Empty();
    case configfiles::ReadStatus::TooLarge:
      engine::Log::Error(fullName + ": table file over " + std::to_string(kMaxFileBytes) + " bytes, not read");
      return Empty();
    case configfiles::ReadStatus::Unreadable:
      engine::Log::Error(fullName + ": cannot read the table file: " + error);
      return Empty();
  }
  CsvRows rows = Parse(filepath, std::move(bytes));
  // Failed reads have returned by now, so a later call tries the file again; a file that was read
  // but gave no rows is cached like any other.
  AllCsvDic.emplace(std::string(filepath), rows);
  return rows;
}

CsvRows CsvMgr::ReplaceCached(std::string_view filepath, std::string bytes) {
  CsvRows rows = Parse(filepath, std::move(bytes));
  // Only the map entry changes: whoever holds the older list keeps it alive and unchanged.
  AllCsvDic.insert_or_assign(std::string(filepath), rows);
  return rows;
}

std::vector<std::string> CsvMgr::GetRow(std::string_view line, int cnt) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(line.substr(start));
      break;
    }
    pieces.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  // When the plain split already gives cnt pieces they are returned as they are, quotes or not. A
  // negative cnt never matches, so the quote pass then runs.
  if (cnt >= 0 && pieces.size() == static_cast<std::size_t>(cnt))
    return std::vector<std::string>(pieces.begin(), pieces.end());

  auto quotes = [](std::string_view piece) {
    std::size_t n = 0;
    for (char c : piece) n += c == '"';
    return n;
  };
  std::vector<std::string> cells;
  bool opened = false;  // once a quoted cell has opened on this line, later quoted pieces are examined
  for (std::size_t i = 0; i < pieces.size();) {
    std::string_view piece = pieces[i];
    std::size_t q = quotes(piece);
    // A piece stands alone when its quotes pair up, or when it has a stray quote inside and no
    // quoted cell has opened yet. The q == 0 test comes first so that piece[0] is not read on an
    // empty piece.
    if (q == 0 || (piece[0] != '"' && !opened) || q % 2 == 0) {
      cells.emplace_back(piece);
      ++i;
      continue;
    }
    opened = true;
    std::string joined(piece);
    std::size_t count = q;
    std::size_t j = i + 1;
    bool closed = false;
    for (; j < pieces.size(); ++j) {
      joined += ',';
      joined.append(pieces[j]);
      count += quotes(pieces[j]);
      // A cell closes at a piece that ends in a quote and brings the total to an even number. In
      // "a,""b"",c" the middle piece ends in a quote but the count is 5, so joining goes on to c"
      // and 6.
      if (!pieces[j].empty() && pieces[j].back() == '"' && count % 2 == 0) {
        closed = true;
        break;
      }
    }
    if (!closed) break;  // an unclosed quote drops the opening piece and the rest
    cells.push_back(std::move(joined));
    i = j + 1;
  }
  return cells;
}

void CsvMgr::ResetForTests() { AllCsvDic.clear(); }

}  // namespace bingo
