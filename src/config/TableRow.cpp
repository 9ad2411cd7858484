#include "config/TableRow.h"

#include "engine/base/ValueRules.h"

namespace bingo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view TableRow::Cell(std::string_view column) const {
  if (auto cell = row_.Get(column)) return *cell;
  std::string reason = "the header has no such column";
  const auto& names = row_.Header().Names();
  if (!names.empty() && names[0].starts_with(kByteOrderMark)) {
    reason += names[0].substr(kByteOrderMark.size()) == column
                  ? " (the file begins with a byte-order mark, which hides its first column name)"
                  : " (the file begins with a byte-order mark)";
  }
  throw TableError(path_, row_.Line(), std::string(column), "", reason);
}

float TableRow::IntAsFloat(std::string_view column) const {
  std::string_view cell = Cell(column);
  auto v = engine::ParseInt32AsFloat(cell);
  if (!v) throw TableError(path_, row_.Line(), std::string(column), std::string(cell), "not an integer");
  return *v;
}

std::int32_t TableRow::IntOf(std::string_view column, std::string_view piece) const {
  auto v = engine::ParseInt32(piece);
  if (!v) throw TableError(path_, row_.Line(), std::string(column), std::string(piece), "not an integer");
  return *v;
}

float TableRow::FloatOf(std::string_view column, std::string_view piece) const {
  auto v = engine::ParseFloat32(piece);
  if (!v) throw TableError(path_, row_.Line(), std::string(column), std::string(piece), "not a decimal number");
  return *v;
}

std::int32_t TableRow::TruncatedOf(std::string_view column, std::string_view piece) const {
  auto v = engine::ParseFloat32Truncated(piece);
  if (!v)
    throw TableError(path_, row_.Line(), std::string(column), std::string(piece),
                     "not a decimal number within the integer range");
  return *v;
}

std::vector<std::int32_t> TableRow::IntList(std::string_view column, char separator) const {
  std::vector<std::int32_t> out;
  for (auto piece : engine::SplitKeepEmpty(Cell(column), separator)) out.push_back(IntOf(column, piece));
  return out;
}

std::vector<std::string> TableRow::TextList(std::string_view column, char separator) const {
  std::vector<std::string> out;
  for (auto piece : engine::SplitKeepEmpty(Cell(column), separator)) out.emplace_back(piece);
  return out;
}

void TableRow::Fail(std::string_view column, std::string_view reason) const {
  auto cell = row_.Get(column);
  throw TableError(path_, row_.Line(), std::string(column), std::string(cell.value_or("")), std::string(reason));
}

}  // namespace bingo
