// Raw tables fetched by URL instead of through the load list: the start-up hot update fetches the
// server's resource list with it, and the hall's lists re-read their local tables. The rows of the
// last successful read stay in `table` for the caller to pick up after its routine has ended.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/CsvMgr.h"
#include "engine/platform/Web.h"
#include "engine/scene/Routine.h"

namespace bingo {

class ReadTableHandle {
 public:
  static ReadTableHandle Instance;

  // The row cache's own list of the last read that succeeded, of whatever table.
  CsvRows table = CsvMgr::Empty();
  // Whether the last read succeeded; on failure `table` keeps its previous rows.
  bool lastReadOk = false;

  // Downloads the table, stores it as "config/tmp_<name>" and sets `table` to the fresh rows.
  engine::Routine DownLoadTableAndRead(std::string url);
  // The same with the caller's limits (time-outs, stall abort); the body cap never exceeds the size
  // of a table that CsvMgr reads.
  engine::Routine DownLoadTableAndRead(std::string url, engine::WebOptions options);
  // Requests the URL, then sets `table` from "config/<name>", whatever folder the URL names.
  engine::Routine ReadLocalTable(std::string url);

  // Replaces path/name whole (temporary name, sync, rename); path must lie in the persistent data
  // folder and name stay below it. False, with a warning, when refused or when the write fails.
  bool CreateFile(std::string_view path, std::string_view name, std::string_view info);
  bool CreateFile(std::string_view path, std::string_view name, std::span<const std::uint8_t> info);
  // Deletes path/name under the same confinement; a missing file is no error.
  bool DeleteFile(std::string_view path, std::string_view name);

  // The file name a URL's table is stored under: the last segment, without "?..." or "#...";
  // empty when that is not one safe file name.
  static std::string TableFileName(std::string_view url);

  void Reset();
};

inline ReadTableHandle ReadTableHandle::Instance;

}  // namespace bingo
