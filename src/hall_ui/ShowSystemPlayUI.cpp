/*
 * OnStart runs one routine that loads the bundle and then the table, one after the other. The two
 * results are independent: a bundle that fails to load is logged and the table is still read.
 * Scripts may look at the members while the routine is suspended, so the table is kept as an empty
 * one and never set to null.
 */
#include "hall_ui/ShowSystemPlayUI.h"

#include <string>

#include "config/ReadTableHandle.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void ShowSystemPlayUI::OnCreate() {
  if (!Instance) Instance = engine::Ref<ShowSystemPlayUI>(this);
}

void ShowSystemPlayUI::OnStart() { StartRoutine(Begin()); }

void ShowSystemPlayUI::OnDestroy() {
  // Sprites and templates already taken from the bundle stay alive.
  if (assetBundle) assetBundle->Close(false);
  assetBundle = nullptr;
}

engine::Routine ShowSystemPlayUI::LoadAB() {
  auto request = engine::Web::Get(GameManager::GetPersistentDataPath(kBundlePath));
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning(std::string("ShowSystemPlayUI: ") + kBundlePath + " not read: " + request->Error());
    co_return;
  }
  std::string error;
  auto ab = engine::Bundle::OpenRequest(*request, &error);
  if (!ab) {
    engine::Log::Warning(std::string("ShowSystemPlayUI: ") + kBundlePath + " is not a bundle: " + error);
    co_return;
  }
  // The old bundle is closed only once the new one has opened, so a failed reload keeps the one in
  // use.
  if (assetBundle) assetBundle->Close(false);
  assetBundle = ab;
}

engine::Routine ShowSystemPlayUI::Begin() {
  co_await LoadAB();
  // Emptied before the read, so a failed read leaves no rows.
  systemplayTable = CsvMgr::Empty();
  ReadTableHandle& reader = ReadTableHandle::Instance;
  co_await reader.ReadLocalTable(GameManager::GetPersistentDataPath(kTablePath));
  // After a failed read the reader still holds the rows of whatever table it read before.
  if (!reader.lastReadOk) {
    engine::Log::Warning(std::string("ShowSystemPlayUI: ") + kTablePath + " not read; no system-play rows");
    co_return;
  }
  // The reader is shared, so its table is taken right after the wait, with no further suspension
  // in which another read could replace it.
  systemplayTable = reader.table ? reader.table : CsvMgr::Empty();
  engine::Log::Info("ShowSystemPlayUI: " + std::to_string(systemplayTable->size()) + " system-play rows");
  const std::vector<std::string>& names = systemplayTable->Header().Names();
  for (CsvRow row : *systemplayTable) {
    std::string line;
    // Stops at the shorter of header and row: three names and two cells give two "name=value"
    // pairs.
    for (std::size_t i = 0; i < names.size() && i < row.Size(); ++i)
      line += (i ? ", " : "") + names[i] + "=" + std::string(row.At(i));
    engine::Log::Info("ShowSystemPlayUI row: " + line);
  }
}

void ShowSystemPlayUI::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowSystemPlayUI")) return;
  registry.Register<ShowSystemPlayUI>("ShowSystemPlayUI", "Behaviour")
      .Field("Instance", &ShowSystemPlayUI::Instance);
}

}  // namespace bingo
