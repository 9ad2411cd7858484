// The CSV reader and the row cache of the configuration tables. A row list is one immutable shared
// object: the file's bytes, one header shared by all rows, and the rows as cell views into the bytes.
// Every reader of a path gets the cached object itself; a path is read from storage once per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bingo {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

class CsvRowList;

// Column name -> position, shared by every row of one file.
class CsvHeader {
 public:
  std::optional<std::size_t> IndexOf(std::string_view column) const;
  const std::vector<std::string>& Names() const { return names_; }
  std::size_t Count() const { return names_.size(); }

 private:
  friend class CsvMgr;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index_;
};

// One row: a view into its list, valid as long as the list is held.
class CsvRow {
 public:
  CsvRow(const CsvRowList* list, std::size_t row) : list_(list), row_(row) {}
  // The cell of the column, nullopt when the header has no such column.
  std::optional<std::string_view> Get(std::string_view column) const;
  std::string_view At(std::size_t position) const;
  std::size_t Size() const;
  // Line of the row in its file, counting every CR LF line from 1.
  std::uint32_t Line() const;
  const CsvHeader& Header() const;

 private:
  const CsvRowList* list_;
  std::size_t row_;
};

class CsvRowList {
 public:
  class Iterator {
   public:
    Iterator(const CsvRowList* list, std::size_t row) : list_(list), row_(row) {}
    CsvRow operator*() const { return CsvRow(list_, row_); }
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return row_ == other.row_; }

   private:
    const CsvRowList* list_;
    std::size_t row_;
  };

  CsvRowList() = default;
  CsvRowList(const CsvRowList&) = delete;
  CsvRowList& operator=(const CsvRowList&) = delete;

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  CsvRow operator[](std::size_t row) const { return CsvRow(this, row); }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, lines_.size()); }
  const CsvHeader& Header() const { return *header_; }
  // The text the rows were read from.
  const std::string& Bytes() const { return bytes_; }

 private:
  friend class CsvMgr;
  friend class CsvRow;
  std::string bytes_;
  std::shared_ptr<const CsvHeader> header_ = std::make_shared<const CsvHeader>();
  struct CellSpan {
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::vector<CellSpan> cells_;  // row-major, Header().Count() per row; files stay below 4 GiB
  std::vector<std::uint32_t> lines_;
};

using CsvRows = std::shared_ptr<const CsvRowList>;

class CsvMgr {
 public:
  // Files above this size are refused (error log, empty list, not cached).
  static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

  // Path text exactly as passed -> row list. Entries are never replaced while the program runs
  // (except by the raw-table downloader for the file it has just rewritten).
  static inline std::unordered_map<std::string, CsvRows, TextHash, std::equal_to<>> AllCsvDic;

  // filepath is "/"-rooted under the persistent data folder ("/config/Mod_Ip.csv"); ".csv" is appended
  // when it does not end in "csv". Missing or refused files give a new empty list that is not cached.
  static CsvRows ReadLocalCsv(std::string_view filepath);
  // Parses a text into rows; filepath only names the text in log lines.
  static CsvRows GetData(std::string_view filepath, std::string_view txt);
  // Splits one line, joining quoted cells that hold commas; quote characters stay in the cells.
  static std::vector<std::string> GetRow(std::string_view line, int cnt);

  // Parses and stores a list under a path, replacing an older entry; for the raw-table downloader,
  // which has just rewritten that file.
  static CsvRows ReplaceCached(std::string_view filepath, std::string bytes);

  static CsvRows Empty();
  static void ResetForTests();

 private:
  static CsvRows Parse(std::string_view filepath, std::string bytes);
};

}  // namespace bingo
