// The table step: the load list, the start-up scripts, the nine common bundles and the hall connection.
#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "config/StoragePaths.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/SceneObject.h"
#include "network/NetLobby.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "scripting/ScriptedComponents.h"

namespace bingo {

namespace {

const char* OutcomeName(TableLoadOutcome outcome) {
  switch (outcome) {
    case TableLoadOutcome::Skipped: return "skipped";
    case TableLoadOutcome::UnknownClass: return "unknown class";
    case TableLoadOutcome::UnknownLoader: return "unknown loader";
    case TableLoadOutcome::TableNameRefused: return "table name refused";
    case TableLoadOutcome::FileMissing: return "file missing";
    case TableLoadOutcome::Loaded: return "loaded";
    case TableLoadOutcome::Failed: return "failed";
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return "?";
}

}  // namespace

// Paths below the persistent data folder, in the order InitLoadAB loads them. Each must load
// before the hall connection is opened, so a bundle added here becomes a condition for start-up.
const std::vector<std::string>& LoadManager::CommonBundles() {
  static const std::vector<std::string> paths = {
      "BottomGame/Asset/asset.respak",       "Common/Map/map.respak",          "Common/Activity/activity.respak",
      "PlayMainline/playmainline.respak",    "Common/Icon/icon.respak",        "Common/Item/item.respak",
      "Common/Achievement/achievement.respak", "UI/UIUserInfo/uiuserinfo.respak", "Common/HeadImage/headimage.respak",
  };
  return paths;
}

// Loads the tables the list names, attaches the start-up scripts and then starts the bundles if
// every table loaded. csvTableCount counts the rows that were not skipped and InitCsvTableIndex
// those that loaded. With 20 rows, 2 skipped and 1 file missing, the counts are 18 and 17, so the
// scripts start but no bundle is loaded.
void LoadManager::InitCsvTables() {
  engine::Log::Info("LoadMamager--InitCsvTables");
  Funnel("1VersionCheckCompleted");
  // Set before anything can fail, so the timer in OnFrame starts no version check during or after
  // the table step.
  isEndLoad = true;
  SetStatus("Initializing Files...");
  InitCsvTableIndex = 0;
  csvTableCount = 0;

  // A row that names no class or loader, or a loader that fails, stops start-up here; a missing load
  // list or table lets the scripts start but loads no bundle.
  bool stopped = false;
  // Needed because a missing list leaves both counts at 0, and the comparison at the end would
  // take that for success.
  bool listMissing = false;
  const auto listPath = engine::Folders::Persistent() / "config" / "LoadCSVControl.csv";
  if (engine::IsFile(listPath)) {
    CsvRows rows = CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv");
    for (const CsvRow row : *rows) {
      TableLoadResult result = TableRegistry::LoadRow(row);
      const std::string table(row.Get("TableName").value_or(std::string_view{}));
      switch (result.outcome) {
        case TableLoadOutcome::Skipped:
          // Here continue moves on to the next row, while break leaves only the switch; that is
          // why stopped is tested again after it.
          continue;
        case TableLoadOutcome::Loaded:
          ++csvTableCount;
          ++InitCsvTableIndex;
          engine::Log::Info("TableName:" + table);
          continue;
        case TableLoadOutcome::FileMissing:
        case TableLoadOutcome::TableNameRefused:
          ++csvTableCount;
          engine::Log::Error(StoragePaths::GetPersistentDataPathWithOutFile("config/" + table) + "  不存在");
          SetStatus("Initializing Failed");
          continue;
        case TableLoadOutcome::UnknownClass:
        case TableLoadOutcome::UnknownLoader:
        case TableLoadOutcome::Failed:
          ++csvTableCount;
          engine::Log::Error(std::string("LoadCSVControl.csv row ") + std::to_string(row.Line()) + " (" + table +
                             "): " + OutcomeName(result.outcome) +
                             (result.error ? std::string(": ") + result.error->what() : std::string()));
          SetStatus("Initializing Failed");
          stopped = true;
          break;
      }
      if (stopped) break;
    }
  } else {
    listMissing = true;
    engine::Log::Error(listPath.string() + "  不存在");
    SetStatus("Initializing Failed");
  }
  if (stopped) return;

  if (engine::Ref<engine::SceneObject> popUp = UiHooks::GetMidCanvasObject()) {
    auto scripts = popUp->GetAll<LuaBehaviourCustomStart>();
    if (scripts.empty() || scripts.front()->luaScriptPath != kPopUpScript) {
      // The path and the ids are filled in before CustomStart runs, so the script starts with them
      // in place.
      auto* script = popUp->Add<LuaBehaviourCustomStart>();
      script->luaScriptPath = kPopUpScript;
      for (int32_t id : {1022, 282, 283}) script->packHander.push_back(PackageHander{id});
      script->CustomStart();
    }
  } else {
    engine::Log::Error("InitCsvTables: no pop-up layer for " + std::string(kPopUpScript));
  }
  if (GameManager* root = GameManager::Instance.Get()) {
    auto scripts = root->Object().GetAll<LuaBehaviourCustomStart>();
    if (scripts.empty() || scripts.front()->luaScriptPath != kTableScript)
      LuaCallVelk::AddLuaBehaviourCustomStart(&root->Object(), kTableScript, {1025});
  } else {
    engine::Log::Error("InitCsvTables: no root object for " + std::string(kTableScript));
  }
  // This script is optional: without its file the step is passed over silently. It goes on the
  // loader's parent, as OnFrame deactivates the loader's own object at the hand-over.
  if (engine::IsFile(engine::Folders::Persistent() / (std::string(kSceneScript) + ".lua.txt"))) {
    if (engine::SceneObject* parent = Object().Parent())
      LuaCallVelk::AddLuaBehaviourCustomStart(parent, kSceneScript, {});
    else
      engine::Log::Warning("InitCsvTables: the loader has no parent for " + std::string(kSceneScript));
  }
  // Comes after the table script was attached with id 1025, the id this error message also names;
  // keep that order.
  if (NetLobby* lobby = NetLobby::Instance.Get())
    lobby->LuaReadCsv();
  else
    engine::Log::Error("InitCsvTables: no hall connection for 1025");

  if (!listMissing && InitCsvTableIndex == csvTableCount) StartRoutine(InitLoadAB());
}

// Loads the bundles one after another. A failed bundle does not stop the ones after it, but the
// count then falls short, for example 8 of 9, and the routine ends with the failure status still
// showing.
engine::Routine LoadManager::InitLoadAB() {
  loadABIndex = 0;
  for (const std::string& path : CommonBundles()) co_await LoadAB(path);
  if (loadABIndex != static_cast<int32_t>(CommonBundles().size())) co_return;
  Funnel("1ConfigFileCompleted");
  // Set only when all bundles are in, because AfterVersionCheck and FinishUpdate skip the table
  // step once it is true.
  GameManager::hasInitGame = true;
  SetStatus("Connecting to server...");
  // The last 0.02 is left to OnFrame, which raises the target to 1 when the hall connection opens.
  targetPorgressPrecent = 0.98f;
  ConnectHall();
  StartRoutine(NetFailShowMessage());
}

// Reads one local bundle through a web request and registers it with ABManager. The path is taken
// by value because the routine still uses it after the wait, when a caller's string could be gone.
engine::Routine LoadManager::LoadAB(std::string abPath) {
  const std::string url = StoragePaths::GetPersistentDataPath(abPath);
  engine::Log::Info("LoadAB  path:" + url);
  auto request = engine::Web::Get(url, DownloadLimits::AnyFile());
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Error("LoadAB " + url + " " + request->Error());
    SetStatus("Initializing Failed");
    co_return;
  }
  std::string error;
  auto bundle = engine::Bundle::OpenRequest(*request, &error);
  if (!bundle) {
    engine::Log::Error("LoadAB " + url + " does not open: " + error);
    SetStatus("Initializing Failed");
    co_return;
  }
  ABManager::SaveGameResABWithLocalPath(0, abPath, bundle);
  // Counted only after the bundle was opened and saved; both failure exits leave the count as it
  // is, which InitLoadAB notices.
  ++loadABIndex;
}

// Looks at the connection once after 10 s and only changes the status line; it starts no new
// attempt.
engine::Routine LoadManager::NetFailShowMessage() {
  co_await engine::Wait(10.0);
  if (!NetLobby::hallNetHasOpen)
    SetStatus("Tried to connect to the server 3 times but still fails. Please check the network and try again.");
}

}  // namespace bingo
