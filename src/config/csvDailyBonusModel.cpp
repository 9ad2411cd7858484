/*
 * Keeps the shared raw rows in arr and takes the third "#" piece of both award cells, so "1#2#50"
 * gives 50.
 */
#include "config/csvDailyBonusModel.h"

#include "engine/base/ValueRules.h"

namespace bingo {

void csvDailyBonusModel::ReadFromCSV(const std::string& path) {
  arr = CsvMgr::ReadLocalCsv(path);
  for (CsvRow cached : *arr) {
    TableRow row(path, cached);
    auto third = [&](std::string_view column) {
      auto pieces = engine::SplitKeepEmpty(row.Cell(column), '#');
      if (pieces.size() < 3) row.Fail(column, "needs three \"#\" pieces");
      return row.IntOf(column, pieces[2]);
    };
    // Both cells are parsed before either number is stored, so a bad Awards_two cannot leave a
    // mixed pair.
    const std::int32_t one = third("Awards_one");
    const std::int32_t two = third("Awards_two");
    OneNumber = one;
    TwoNumber = two;
  }
}

}  // namespace bingo
