#include "config/TableError.h"

namespace bingo {
namespace {

std::string Describe(const std::string& path, std::uint32_t line, const std::string& column,
                     const std::string& cell, const std::string& reason) {
  return path + " line " + std::to_string(line) + ", column \"" + column + "\", cell \"" + cell + "\": " + reason;
}

}  // namespace

TableError::TableError(std::string path, std::uint32_t line, std::string column, std::string cell,
                       std::string reason)
    : std::runtime_error(Describe(path, line, column, cell, reason)),
      path_(std::move(path)),
      line_(line),
      column_(std::move(column)),
      cell_(std::move(cell)),
      reason_(std::move(reason)) {}

TableError::TableError(std::string reason) : std::runtime_error(reason), reason_(std::move(reason)) {}

TableError::TableError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

}  // namespace bingo
