// The empty base of the table classes, and the row loop every loader shares.
#pragma once

#include <string>
#include <string_view>

#include "config/CsvMgr.h"
#include "config/TableRow.h"

namespace bingo {

class csvModel {};

// Calls build for every row of the cached list of path, in file order. build reads and checks the
// whole row before it writes anything, so a row that throws leaves no trace; earlier rows stay.
template <typename Build>
void ForEachTableRow(std::string_view path, Build&& build) {
  CsvRows rows = CsvMgr::ReadLocalCsv(path);
  for (CsvRow row : *rows) {
    TableRow cells(path, row);
    build(cells);
  }
}

}  // namespace bingo
