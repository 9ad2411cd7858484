/*
 * Offers one shared text field to its callers; a line is dropped when no field is set.
 */
#include "core/ShowLog.h"

#include "config/TableRegistry.h"
#include "engine/base/Log.h"

namespace bingo {

void ShowLog::ShowTextLog(const std::string& textStr) {
  if (inputField) inputField->AppendText("\n" + textStr);
}

void ShowLog::OnCreate() {
  if (!instance) instance = this;
}

void ShowLog::OnDestroy() {
  // A later ShowLog never took the slot, so its destruction must leave the first one registered.
  if (instance.Get() == this) instance = nullptr;
}

void StringToClass::OnStart() {
  const TableClass* found = TableRegistry::FindClass("csvItemModel");
  engine::Log::Info(found ? "StringToClass: csvItemModel -> " + std::string(found->name)
                          : std::string("StringToClass: csvItemModel not found"));
}

}  // namespace bingo
