// The error of a table loader or lookup: which file, row line, column and cell, and why. Loaders stop
// at the row that throws it; the registry turns it into an outcome and the script bridge into a
// script error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace bingo {

class TableError : public std::runtime_error {
 public:
  TableError(std::string path, std::uint32_t line, std::string column, std::string cell, std::string reason);
  // An error that belongs to no row (a lookup miss, a load refused before any row).
  explicit TableError(std::string reason);
  // An error of a file's load that names no row (the load ran out of memory, ...).
  TableError(std::string path, std::string reason);

  const std::string& path() const { return path_; }
  std::uint32_t line() const { return line_; }
  const std::string& column() const { return column_; }
  const std::string& cell() const { return cell_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::uint32_t line_ = 0;
  std::string column_;
  std::string cell_;
  std::string reason_;
};

}  // namespace bingo
