#include "config/TableRegistry.h"

#include <filesystem>

#include "config/ConfigFiles.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/Folders.h"

namespace bingo {
namespace {

template <typename T>
TableClass Entry(std::string_view name) {
  return TableClass{name, {TableLoader{"ReadFromCSV", &T::ReadFromCSV}}, &T::Reset};
}

std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

const std::vector<TableClass>& TableRegistry::Classes() {
  static const std::vector<TableClass> classes = {
      Entry<csvSystemUIBtnModel>("csvSystemUIBtnModel"),
  };
  return classes;
}

const TableClass* TableRegistry::FindClass(std::string_view name) {
  for (const auto& c : Classes())
    if (c.name == name) return &c;
  return nullptr;
}

const TableLoader* TableRegistry::FindLoader(std::string_view className, std::string_view method) {
  const TableClass* c = FindClass(className);
  if (!c) return nullptr;
  for (const auto& loader : c->loaders)
    if (loader.method == method) return &loader;
  return nullptr;
}

TableLoadResult TableRegistry::LoadRow(std::string_view csvModel, std::string_view method,
                                       std::string_view tableName) {
  TableLoadResult result;
  if (csvModel.empty()) return result;
  if (!FindClass(csvModel)) {
    result.outcome = TableLoadOutcome::UnknownClass;
    return result;
  }
  const TableLoader* loader = FindLoader(csvModel, method);
  if (!loader) {
    result.outcome = TableLoadOutcome::UnknownLoader;
    return result;
  }
  if (!configfiles::IsSafeFileName(tableName)) {
    result.outcome = TableLoadOutcome::TableNameRefused;
    return result;
  }
  result.path = "/config/" + std::string(tableName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(engine::Folders::Persistent() / "config" / std::string(tableName), ec)) {
    result.outcome = TableLoadOutcome::FileMissing;
    return result;
  }
  try {
    loader->load(result.path);
    result.outcome = TableLoadOutcome::Loaded;
  } catch (const TableError& e) {
    result.outcome = TableLoadOutcome::Failed;
    result.error = e;
  }
  return result;
}

TableLoadResult TableRegistry::LoadRow(const CsvRow& row) {
  auto cell = [&](std::string_view column) { return row.Get(column).value_or(std::string_view{}); };
  return LoadRow(cell("CSVModel"), cell("CSVReadMethodName"), cell("TableName"));
}

void TableRegistry::ResetAll() {
  for (const auto& c : Classes()) c.reset();
  for (auto hook : ResetHooks()) hook();
  CsvMgr::ResetForTests();
}

void TableRegistry::AddResetHook(void (*hook)()) {
  for (auto h : ResetHooks())
    if (h == hook) return;
  ResetHooks().push_back(hook);
}

}  // namespace bingo
