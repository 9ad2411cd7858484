// The CSV reader's line splitter, which the scripts use for their own tables.
#include "config/CsvMgr.h"

#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvMgr(Bindings& b) {
  b.Table("CsvMgr").Function("GetRow", [](std::string_view line, int cnt) { return CsvMgr::GetRow(line, cnt); });
}

}  // namespace bingo::bind
