// The closed list of table classes by their exact names, each with its loaders by method name and
// its reset. Start-up's load list resolves its rows here; the scripts' class lookup uses it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/CsvMgr.h"
#include "config/TableError.h"

namespace bingo {

struct TableLoader {
  std::string_view method;
  void (*load)(const std::string& path);
};

struct TableClass {
  std::string_view name;
  std::vector<TableLoader> loaders;  // loaders taking the path text; a class may have none
  void (*reset)();
};

enum class TableLoadOutcome {
  Skipped,           // empty "CSVModel"
  UnknownClass,
  UnknownLoader,
  TableNameRefused,  // "TableName" is not one safe file name
  FileMissing,
  Loaded,
  Failed,            // the loader threw; error holds why
};

struct TableLoadResult {
  TableLoadOutcome outcome = TableLoadOutcome::Skipped;
  std::string path;  // "/config/" + "TableName" once it is known
  std::optional<TableError> error;
};

class TableRegistry {
 public:
  static const std::vector<TableClass>& Classes();
  static const TableClass* FindClass(std::string_view name);
  static const TableLoader* FindLoader(std::string_view className, std::string_view method);

  // One row of the load list ("CSVModel", "CSVReadMethodName", "TableName").
  static TableLoadResult LoadRow(std::string_view csvModel, std::string_view method, std::string_view tableName);
  static TableLoadResult LoadRow(const CsvRow& row);
  // Runs one resolved loader on its path: Loaded, or Failed with why.
  static TableLoadResult RunLoader(const TableLoader& loader, std::string path);

  // Every table's statics, the row cache and the raw-table downloader's rows back to their initial
  // values. Only test fixtures and the benchmark call it.
  static void ResetAll();
  // Called by ResetAll for state of higher layers built on the tables (registered once at start-up).
  static void AddResetHook(void (*hook)());
};

}  // namespace bingo
