// The start-up update: the signed list of the server's version, the server's resource list against
// the local one, and the queue that fetches what changed into a staged install.
#include <filesystem>
#include <map>

#include "config/CsvMgr.h"
#include "config/ReadTableHandle.h"
#include "config/StoragePaths.h"
#include "config/csvAllVersionModel.h"
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "core/LoadManager.h"
#include "engine/base/Log.h"
#include "engine/base/OrderedMap.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "network/NetLobby.h"
#include "network/RecordPush.h"
#include "resources/DownloadLimits.h"
#include "resources/FileDigest.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/ResourceLinks.h"
#include "resources/UrlPath.h"
#include "resources/VersionText.h"
#include "scripting/DigestList.h"
#include "scripting/ScriptTrust.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

constexpr const char* kScriptArchive = "LuaScript.zip";
constexpr const char* kListName = "config/AllVersion.csv";

// A missing column reads as empty text, which the callers handle like an empty cell.
std::string Cell(const CsvRow& row, std::string_view column) {
  return std::string(row.Get(column).value_or(std::string_view{}));
}

// Picks the download limits by file name; whatever is neither version.txt nor a .csv gets the
// general limits.
engine::WebOptions OptionsFor(const std::string& name) {
  if (name == "version.txt") return DownloadLimits::VersionFile();
  if (name.ends_with(".csv")) return DownloadLimits::Table();
  return DownloadLimits::AnyFile();
}

// The local resource list, from the file as it is now: a second update in one run compares against
// what the first one installed, which the row cache would hide.
std::map<std::string, std::string> LocalVersions() {
  std::map<std::string, std::string> out;
  const fs::path path = engine::Folders::Persistent() / kListName;
  // An empty result means that nothing counts as installed, so CheckAllVersionTable queues each
  // file the server lists. An unreadable file ends the same way.
  if (!engine::IsFile(path)) return out;
  std::string error;
  auto bytes = engine::ReadFile(path, &error, CsvMgr::kMaxFileBytes);
  if (!bytes) {
    engine::Log::Warning("local resource list not read: " + error);
    return out;
  }
  CsvRows rows = CsvMgr::GetData("/config/AllVersion.csv", *bytes);
  for (const CsvRow row : *rows) {
    auto model = std::make_shared<AllVersionModel>();
    model->FileName = Cell(row, "FileName");
    model->ABManifestName = Cell(row, "ABManifestName");
    model->Version = Cell(row, "Version");
    // If a file is listed twice, the later row wins. The shared dictionary is refreshed along with
    // it.
    out[model->FileName] = model->Version;
    csvAllVersionModel::dict.Set(model->FileName, model);
  }
  return out;
}

}  // namespace

std::string LoadManager::GetSavePath(const std::string& path) {
  // "UI/Icon/icon.respak" gives "UI/Icon".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Works on the path text alone, without looking at the disk. With "/data/app" as the data folder,
// "/data/app/UI/Icon/" becomes "UI/Icon", and the folder itself, which comes out as ".", becomes
// empty. The digest checks and the staging use names in this form.
std::string LoadManager::RelativeFolder(const std::string& saveLocalPath) {
  const fs::path base = engine::Folders::Persistent().lexically_normal();
  fs::path rel = fs::path(saveLocalPath).lexically_normal().lexically_relative(base);
  std::string text = rel.generic_string();
  if (text == ".") return {};
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

void LoadManager::FailUpdate(const std::string& why) {
  engine::Log::Error("start-up update failed: " + why);
  SetStatus("Updating Game Failed!");
  // Stops what is still on its way: with the flag set, BegainDownLoadABForIndex starts no further
  // entry and FinishUpdate commits nothing.
  updateFailed_ = true;
  if (install_) install_->Abandon();
}

// Resets everything an earlier attempt may have left before the routine fills the queue again.
// totalFile and percent must start level at 0, because the update ends when they are equal.
void LoadManager::Step1() {
  localVersions_ = LocalVersions();
  loadQuene.clear();
  GameUpdate::totalFile = 0;
  GameUpdate::percent = 0;
  updateFailed_ = false;
  StartRoutine(CheckAllVersionTable());
}

// Builds the download queue. The signed digest list comes first, then the server's resource list
// checked against it, then one queue entry for each new or newer file. Until BegainDownload runs,
// a failure costs only this attempt and leaves the queue unstarted.
engine::Routine LoadManager::CheckAllVersionTable() {
  SetStatus("Checking Game Versions 1...");
  const std::string base = ResourceLinks::ResourceBase();
  const fs::path persistent = engine::Folders::Persistent();
  // Clears checkInFlight too, so the timer is not blocked by a check that has ended.
  auto fail = [this](const std::string& why) {
    checkInFlight = false;
    FailUpdate(why);
  };

  // The signed list of the version to install: every byte below is checked against it.
  auto listRequest = engine::Web::Get(base + "/" + ScriptTrust::kListName, DownloadLimits::DigestList());
  co_await listRequest;
  // No connection is not a failed update: the status line stays and the timer may try again.
  if (!listRequest->Succeeded()) {
    engine::Log::Warning("CheckAllVersionTable: " + listRequest->Url() + " " + listRequest->Error());
    checkInFlight = false;
    co_return;
  }
  std::string reason;
  auto list = DigestList::Parse(listRequest->Text(), engine::Settings::Current().digestListPublicKey, &reason);
  if (!list) {
    fail("digest list of " + ResourceLinks::serverVersionStr + " refused (" + reason + ")");
    co_return;
  }
  // A correctly signed list can still belong to another version, so the version it states must
  // match the server's.
  if (list->Version() != ResourceLinks::serverVersionStr) {
    fail("digest list is for version " + list->Version() + ", not " + ResourceLinks::serverVersionStr);
    co_return;
  }
  install_ = std::make_shared<StagedInstall>(persistent);
  // The list is staged together with the files, so one commit installs both and
  // ScriptTrust::Reload then finds the matching list.
  if (!install_->Begin(*list) || !install_->StageTrustedList(listRequest->Text(), &reason)) {
    fail("cannot stage the update: " + reason);
    co_return;
  }

  // The callbacks can run after the loader is gone; the Ref then yields null and the call is
  // dropped.
  engine::Ref<LoadManager> self(this);
  auto done = [self] {
    if (LoadManager* loader = self.Get()) loader->OneThingsHasDownload();
  };
  // The script archive is queued in every update, without comparing versions.
  loadQuene.push_back(std::make_shared<MyLoadQuene>(base, "", kScriptArchive, persistent.string(), done, false, 0,
                                                   nullptr));
  // Each entry added to the queue needs this increment, or the finished count will not match the
  // total in OneThingsHasDownload.
  ++GameUpdate::totalFile;

  co_await ReadTableHandle::Instance.DownLoadTableAndRead(base + "/" + kListName, DownloadLimits::Table());
  if (!ReadTableHandle::Instance.lastReadOk) {
    // The re-check repeats the version check; the status line stays.
    checkInFlight = false;
    install_->Abandon();
    co_return;
  }
  CsvRows rows = ReadTableHandle::Instance.table;
  // The raw bytes are checked before any row is used, since the rows decide what is fetched and
  // where it is saved.
  if (!install_->Check(kListName, rows->Bytes(), &reason)) {
    fail("the server's resource list: " + reason);
    co_return;
  }

  engine::OrderedMap<std::string, AllVersionModel> server;
  for (const CsvRow row : *rows) {
    AllVersionModel model{Cell(row, "FileName"), Cell(row, "ABManifestName"), Cell(row, "Version")};
    engine::Log::Info("AllVersionModel.FileName:" + model.FileName);
    if (server.Contains(model.FileName))
      engine::Log::Warning("AllVersion.csv lists " + model.FileName + " twice; the later row is used");
    // Copied first because the next call moves model away, and its FileName with it.
    const std::string key = model.FileName;
    server.Set(key, std::move(model));
  }

  for (const auto& [fileName, model] : server) {
    // An unreadable server version fails the whole update instead of skipping the row, which would
    // leave the file out unnoticed.
    auto serverVersion = VersionText::ParseTrimmed(model.Version);
    if (!serverVersion) {
      fail("AllVersion.csv: " + fileName + " has no version text (\"" + model.Version + "\")");
      co_return;
    }
    if (auto local = localVersions_.find(fileName); local != localVersions_.end()) {
      auto localVersion = VersionText::ParseTrimmed(local->second);
      // Only a newer server version is fetched: with 1.2 installed, 1.2 and 1.1 are skipped and
      // 1.3 is queued. A file with no local entry, or whose local version cannot be read, is
      // queued as well.
      if (localVersion && !(*serverVersion > *localVersion)) continue;
    }
    if (fileName.ends_with("/")) continue;  // no file name
    std::string why;
    // Joined only to test the name; one refused name fails the whole update.
    if (!engine::SafeJoin(persistent, fileName, &why)) {
      fail("AllVersion.csv: " + why);
      co_return;
    }
    const std::string folder = GetSavePath(fileName);
    // Skips the folder and its slash: "UI/Icon/icon.respak" has a folder of 7 characters, so the
    // name starts at 8. A top-level name starts at 0.
    const std::string name = fileName.substr(folder.empty() ? 0 : folder.size() + 1);
    // A top-level file is fetched from the base itself, without an empty segment in its address.
    const std::string host = folder.empty() ? base : base + "/" + EncodeUrlPath(folder);
    const std::string save = StoragePaths::GetPersistentDataPathWithOutFile(folder);
    if (fileName.ends_with(".respak")) {
      // An empty manifest name is allowed; any other must pass the same path test as the file.
      if (!model.ABManifestName.empty() && !engine::SafeJoin(persistent, model.ABManifestName, &why)) {
        fail("AllVersion.csv: the manifest of " + fileName + ": " + why);
        co_return;
      }
      loadQuene.push_back(
          std::make_shared<MyLoadQuene>(host, model.ABManifestName, name, save, done, false, 0, nullptr));
    } else {
      loadQuene.push_back(std::make_shared<MyLoadQuene>(host, name, save, done));
    }
    ++GameUpdate::totalFile;
  }
  // The resource list was only read into memory above, so it is fetched again here to be staged.
  // It and version.txt come last, after the files they describe.
  loadQuene.push_back(std::make_shared<MyLoadQuene>(base + "/config", "AllVersion.csv", (persistent / "config").string(), done));
  ++GameUpdate::totalFile;
  loadQuene.push_back(std::make_shared<MyLoadQuene>(base, "version.txt", persistent.string(), done));
  ++GameUpdate::totalFile;
  // No wait lies between this and BegainDownload setting hasBeganDownLoad, so the timer does not
  // find both flags clear in between.
  checkInFlight = false;
  BegainDownload();
}

void LoadManager::BegainDownload() {
  // From here on the timer in OnFrame starts no version check.
  hasBeganDownLoad = true;
  engine::Log::Info("BegainDownload: " + std::to_string(loadQuene.size()) + " files");
  SetStatus("Updating Game Resources...");
  downloadIndex = 0;
  BegainDownLoadABForIndex();
}

// Starts the one entry at downloadIndex. Its action calls OneThingsHasDownload, which advances the
// index and comes back here, so the files arrive one after another. With 5 entries, index 5
// returns without starting anything.
void LoadManager::BegainDownLoadABForIndex() {
  if (updateFailed_ || downloadIndex < 0 || static_cast<size_t>(downloadIndex) >= loadQuene.size()) return;
  // The shared pointer keeps the entry alive even if loadQuene changes while it is in use.
  std::shared_ptr<MyLoadQuene> entry = loadQuene[static_cast<size_t>(downloadIndex)];
  if (!entry->IsBundle()) {
    StartRoutine(DownloadLuaAndTable(entry->AssetHost, entry->AssetName, entry->SaveLocalPath, entry->action));
    return;
  }
  const std::string folder = RelativeFolder(entry->SaveLocalPath);
  // The bundle loader passes names relative to the bundle's folder, while the install expects them
  // relative to the data folder: "UI/Icon/" is put before "icon.respak".
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  // The callbacks share ownership of the install instead of reaching it through the loader, so
  // they stay valid if the loader is destroyed during a download.
  std::shared_ptr<StagedInstall> install = install_;
  LoadAssetBundle2::Sink sink;
  sink.checkManifest = [install, prefix](const std::string& name, std::string_view bytes, std::string* why) {
    return install->Check(prefix + name, bytes, why);
  };
  sink.checkEntry = sink.checkManifest;
  sink.save = [install, prefix](const std::string& name, std::string_view bytes, std::string* why) {
    return install->Stage(prefix + name, bytes, why);
  };
  engine::Ref<LoadManager> self(this);
  const std::string host = entry->AssetHost;
  const std::string name = entry->AssetName;
  sink.failed = [self, name] {
    if (LoadManager* loader = self.Get()) loader->FailUpdate("bundle " + name + " failed three times");
  };
  auto progress = [host, name](float percent, bool error, const std::string&) {
    if (error)
      RecordPush::SF_Custom("Error_LoadManager_" + host + "_" + name);
    else
      engine::Log::Info("LoadManager bundle " + name + " " + std::to_string(percent));
  };
  StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      host, entry->AssetsMainfiestName, name, entry->SaveLocalPath, entry->action, progress, 0, std::move(sink)));
}

// Fetches one file that is not a bundle and stages it, or passes the script archive to
// LoadLuaScriptZip. The parameters are taken by value because they are used after the wait.
engine::Routine LoadManager::DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                                 std::function<void()> action) {
  // Only the name is encoded here; the folder part of host was already encoded when the queue was
  // built.
  const std::string url = host + "/" + EncodeUrlPath(assetName);
  engine::Log::Info("DownloadLuaAndTable   url:" + url);
  auto request = engine::Web::Get(url, OptionsFor(assetName));
  co_await request;
  if (!request->Succeeded()) {
    FailUpdate(url + " " + request->Error());
    co_return;
  }
  if (assetName == kScriptArchive) {
    co_await LoadLuaScriptZip(request->Text(), std::move(action));
    co_return;
  }
  const std::string folder = RelativeFolder(savePath);
  // For the folder "config" and the name "AllVersion.csv" this is "config/AllVersion.csv"; a file
  // saved at the top level keeps its bare name.
  const std::string relative = folder.empty() ? assetName : folder + "/" + assetName;
  engine::Log::Info("DownloadLuaAndTable name:" + assetName + " path:" + savePath + " size:" +
                    std::to_string(request->Text().size()));
  std::string why;
  if (!install_ || !install_->Stage(relative, request->Text(), &why)) {
    FailUpdate("cannot stage " + relative + ": " + why);
    co_return;
  }
  // Runs only after successful staging. As the action is what starts the next entry, a failure
  // above stops the queue.
  if (action) action();
}

engine::Routine LoadManager::LoadLuaScriptZip(std::string bytes, std::function<void()> action) {
  co_await engine::Wait(0.2);
  std::string why;
  // The archive is checked as a whole before anything is extracted from it.
  if (!install_ || !install_->Check(kScriptArchive, bytes, &why)) {
    FailUpdate("the script archive: " + why);
    co_return;
  }
  struct Outcome {
    bool ok = false;
    bool done = false;
    std::string why;
  };
  // Shared by the worker and this routine, so it stays valid if the routine ends before the worker
  // does. The worker fills in ok and why, and done is set by the second callback after the work.
  auto outcome = std::make_shared<Outcome>();
  std::shared_ptr<StagedInstall> install = install_;
  // The worker extracts from the bytes themselves; no transient copy of the archive goes to disk.
  auto archive = std::make_shared<std::string>(std::move(bytes));
  engine::Workers::Run(
      [install, archive, outcome] {
        // Exceptions are turned into text so that they do not leave the worker; ok then stays
        // false and the routine reports the failure.
        try {
          outcome->ok = install->StageArchiveBytes("LuaScript", kScriptArchive, *archive, &outcome->why);
        } catch (const std::exception& e) {
          outcome->why = e.what();
        } catch (...) {
          outcome->why = "unknown failure";
        }
      },
      [outcome] { outcome->done = true; });
  // Gives control back while the extraction runs, so the bar keeps moving.
  auto extracted = engine::WaitUntil([outcome] { return outcome->done; });
  co_await std::move(extracted);
  if (!outcome->ok) {
    FailUpdate("the script archive was not extracted: " + (outcome->why.empty() ? std::string("worker failed") : outcome->why));
    co_return;
  }
  engine::Log::Info("LoadLuaScriptZip: the script archive is staged");
  if (action) action();
}

// The completion step of the queue entries made by CheckAllVersionTable. Despite its name,
// GameUpdate::percent counts finished entries and is compared with totalFile.
void LoadManager::OneThingsHasDownload() {
  ++downloadIndex;
  ++GameUpdate::percent;
  // Each finished file adds 0.02 until the target reaches about 0.86, however long the queue is;
  // FinishUpdate then sets 0.9.
  if (targetPorgressPrecent < 0.86f) targetPorgressPrecent += 0.02f;
  BegainDownLoadABForIndex();
  if (GameUpdate::percent == GameUpdate::totalFile) FinishUpdate();
}

void LoadManager::FinishUpdate() {
  // A failed or missing install must not be committed, even when the counts match.
  if (updateFailed_ || !install_) return;
  std::string why;
  // The staged files become the installed version here, in one step after the last download; a
  // failure goes through FailUpdate.
  if (!install_->Commit(&why)) {
    FailUpdate("commit: " + why);
    return;
  }
  // The new install's list before any of its scripts runs.
  ScriptTrust::Reload();
  engine::Log::Info("start-up update to " + ResourceLinks::serverVersionStr + " installed");
  targetPorgressPrecent = 0.9f;
  // On the first pass of a run the tables and bundles still have to be loaded. If that was done
  // earlier, only the hall connection may be left to open.
  if (!GameManager::hasInitGame) {
    InitCsvTables();
  } else {
    targetPorgressPrecent = 1;
    if (!NetLobby::hallNetHasOpen) ConnectHall();
  }
}

engine::Routine LoadManager::CheckUpdate(std::string url, std::string versionFileName, std::string localPath,
                                         std::string assetMainfiestName, std::string assetName,
                                         std::function<void()> action) {
  auto request = engine::Web::Get(url + "/" + EncodeUrlPath(versionFileName), DownloadLimits::AnyFile());
  co_await request;
  if (!request->Succeeded() || request->Text().empty()) {
    // A failed request says nothing about the folder: it stays as it is.
    engine::Log::Warning("CheckUpdate: " + request->Url() + " " +
                         (request->Succeeded() ? std::string("empty body") : request->Error()) + "; nothing changed");
    // The caller continues through action in this case too, so it is not left waiting.
    if (action) action();
    co_return;
  }
  const std::string local = FileDigest::GetFileMD5Hash(fs::path(localPath) / versionFileName);
  // The fetched text is written beside the local file so that both can be hashed in the same way,
  // from disk.
  CreateFile(localPath, "temp_" + versionFileName, request->Text());
  const std::string fetched = FileDigest::GetFileMD5Hash(fs::path(localPath) / ("temp_" + versionFileName));
  if (local != fetched) {
    // Removes the whole folder, including the temporary file, so the version file is written anew
    // from the text still in memory.
    deleteDirs(localPath);
    CreateFile(localPath, versionFileName, request->Text());
    engine::Log::Info("CheckUpdate: " + localPath + " changed; queued " + assetName);
    // Only queues the bundle and does not start the queue. The action moves into the entry and is
    // not called here, while the unchanged branch calls it directly.
    loadQuene.push_back(std::make_shared<MyLoadQuene>(url, assetMainfiestName, assetName, localPath, std::move(action),
                                                     false, 0, nullptr));
    ++GameUpdate::totalFile;
    co_await engine::NextFrame();
  } else {
    engine::Log::Info("CheckUpdate: " + localPath + " unchanged");
    DeleteFile(localPath, "temp_" + versionFileName);
    if (action) action();
  }
}

}  // namespace bingo
