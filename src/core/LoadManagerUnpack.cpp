// The first-run unpack: the shipped archive into the persistent data folder, as one staged install.
#include "config/StoragePaths.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

// Stages the whole shipped archive, commits it and then starts the version check. Each failure
// exit ends the routine without CheckVersion, so the next start tests NeedsUnpack again.
engine::Routine LoadManager::LoadZip() {
  co_await engine::Wait(0.5);
  const std::string shipped = StoragePaths::GetStreamingAssetsPath("assets.zip");
  engine::Log::Info("LoadZip: " + shipped);
  auto request = engine::Web::Get(shipped, DownloadLimits::AnyFile());
  co_await request;
  if (!request->Succeeded()) {
    // Nothing is unpacked from a read that did not complete.
    engine::Log::Error("LoadZip: the shipped archive " + shipped + " cannot be read: " + request->Error());
    SetStatus("Initializing Failed");
    co_return;
  }
  const auto persistent = engine::Folders::Persistent();
  install_ = std::make_shared<StagedInstall>(persistent);
  std::string why;
  // Begin must succeed before anything is staged, and the && keeps that order. No digest list is
  // passed here, unlike in the update: the archive is expected to bring its own.
  bool ok = install_->Begin(std::nullopt) &&
            LoadStringAssets(*install_, "", "assets.zip", request->Text(), &why);
  bool shipsList = false;
  if (ok) {
    // Looked up before Commit, while the names are still staged.
    for (const std::string& name : install_->StagedNames()) shipsList = shipsList || name == ScriptTrust::kListName;
    ok = install_->Commit(&why);
  }
  if (!ok) {
    install_->Abandon();
    engine::Log::Error("LoadZip: the shipped archive was not unpacked: " + why);
    SetStatus("Initializing Failed");
    co_return;
  }
  // Only after the commit is the new digest list in the data folder to be read.
  ScriptTrust::Reload();
  if (!shipsList || !ScriptTrust::HasList())
    engine::Log::Error("LoadZip: the shipped archive has no valid digests.txt; no script of this install will run");
  Funnel("1DecompressionCompleted");

  // Handled before CheckVersion starts, which builds its address from GameManager::HostUrl. A
  // missing table shows a failure but does not hold back the check.
  if (engine::IsFile(persistent / "config" / "Mod_Ip.csv")) {
    if (GameManager* root = GameManager::Instance.Get())
      root->ApplyServerAddressTable();
    else
      engine::Log::Warning("LoadZip: no root object to take the server addresses");
  } else {
    engine::Log::Error("LoadZip: " + (persistent / "config" / "Mod_Ip.csv").string() + " not found");
    SetStatus("Initializing Failed");
  }
  StartRoutine(CheckVersion());
  // Without version.txt the flag stays unset and the next start unpacks again. Setting it also
  // switches the bar to its faster step through InitIsSet.
  if (engine::IsFile(persistent / "version.txt")) engine::Prefs::SetString("init", "true");
  engine::Log::Info("LoadZip: the unpack is complete");
}

}  // namespace bingo
