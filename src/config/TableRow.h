// Typed reads of one table row for the loaders: every failure names the file, the row's line, the
// column and the cell. Integers and decimals follow engine/ValueRules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/CsvMgr.h"
#include "config/TableError.h"

namespace bingo {

class TableRow {
 public:
  TableRow(std::string_view path, const CsvRow& row) : path_(path), row_(row) {}

  // The cell; a column the header lacks is an error (the text says when a byte-order mark hides it).
  std::string_view Cell(std::string_view column) const;
  std::string Text(std::string_view column) const { return std::string(Cell(column)); }
  // The cell, or nullopt when the header has no such column.
  std::optional<std::string_view> OptionalCell(std::string_view column) const { return row_.Get(column); }

  std::int32_t Int(std::string_view column) const { return IntOf(column, Cell(column)); }
  float Float(std::string_view column) const { return FloatOf(column, Cell(column)); }
  float IntAsFloat(std::string_view column) const;

  // A piece of a composite cell of this column, with the same error form.
  std::int32_t IntOf(std::string_view column, std::string_view piece) const;
  float FloatOf(std::string_view column, std::string_view piece) const;
  std::int32_t TruncatedOf(std::string_view column, std::string_view piece) const;
  // The cell split at the separator, every piece an integer.
  std::vector<std::int32_t> IntList(std::string_view column, char separator) const;
  std::vector<std::string> TextList(std::string_view column, char separator) const;

  [[noreturn]] void Fail(std::string_view column, std::string_view reason) const;

  std::uint32_t Line() const { return row_.Line(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  const CsvRow& row_;
};

}  // namespace bingo
