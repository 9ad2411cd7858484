/*
 * Takes an activity from a click to a committed pack on disk. CheckActivePoint turns a button row
 * into a place and starts CheckActiveUpdate, which runs the version check; a newer pack becomes a
 * queue entry. BegainDownLoadForIndex fetches the entry at downloadIndex into a staging folder,
 * and its completion calls OneThingsHasDownload, which commits it, advances the index and starts
 * the next. Errors arrive through Progress and are settled later in BackToDefalutPos, where the
 * failed entry leaves the queue. isBeganDownload tells a new check whether it must start the queue
 * itself, and it also runs the time-out clock in OnFrame.
 */
#include "resources/CheckActiveManager.h"

#include <algorithm>

#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/DownLoadManager.h"
#include "resources/DownloadLimits.h"
#include "resources/LoadAssetBundle3.h"
#include "resources/PackFiles.h"
#include "resources/PackPlaces.h"
#include "resources/PackStage.h"
#include "resources/PackTrust.h"
#include "resources/PackVersionCheck.h"
#include "resources/PackView.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

namespace {

// The closure holds its own Ref to the updater, so the version script can be handed the object
// whenever the caller is run, even after this function has returned.
PushCaller PushUpdater(engine::Ref<CheckActiveManager> updater) {
  return [updater](lua_State* L) { Conv<engine::Ref<CheckActiveManager>>::Push(L, updater); };
}

const char* kLabel = "activities";

}  // namespace

// Wraps a method for use as a stored callback. The Ref is looked up when the callback runs, so a
// completion that arrives after the updater is gone or marked for destruction does nothing.
std::function<void()> CheckActiveManager::Bound(void (CheckActiveManager::*fn)()) {
  engine::Ref<CheckActiveManager> self(this);
  return [self, fn] {
    if (CheckActiveManager* updater = self.Get(); updater && !updater->IsMarkedForDestroy()) (updater->*fn)();
  };
}

void CheckActiveManager::SetText(const std::string& text) {
  // Until the first check has found a row there is no id to show, so the general label stands in;
  // with row 12 it reads "activity 12".
  const std::string label = systemUIBtnModel ? "activity " + std::to_string(systemUIBtnModel->Id) : kLabel;
  PackView::SetText(progressText.Get(), label, text);
}

void CheckActiveManager::SetFill(float amount) { PackView::SetFill(progressImg.Get(), amount); }

// The plain callback wins and the one with the id is the fallback, so a finished check never calls
// both.
void CheckActiveManager::ReportCompletion(const std::function<void()>& action,
                                          const std::function<void(int32_t)>& withId, int32_t systemUIId) {
  if (action) {
    action();
  } else if (withId) {
    withId(systemUIId);
  }
}

// A recommend request is never treated as a duplicate, so the same id can be queued again for it.
// Null entries are skipped.
bool CheckActiveManager::IsQueneHasTheId(int32_t systemUIId, bool isAddToRecommend) const {
  if (isAddToRecommend) return false;
  return std::any_of(loadQuene.begin(), loadQuene.end(), [&](const auto& e) { return e && e->systemUIId == systemUIId; });
}

void CheckActiveManager::ClickAndDownLoadActive(int32_t systemUIId, engine::Transform* trans, engine::Vector2 localPos,
                                                bool isAddToRecommend, bool clearDownLoadQuene) {
  // A duplicate ends here, before the parent, the position or the queue is touched, so a second
  // click does not disturb the download under way.
  if (IsQueneHasTheId(systemUIId, isAddToRecommend)) return;
  // A null transform keeps the parent of the previous call.
  if (trans) parentTransform = &trans->Object();
  loaclPos = localPos;
  if (clearDownLoadQuene) {
    loadQuene.clear();
    // Besides ending the running routines this lowers isBeganDownload; otherwise the next newer
    // pack would wait in the emptied queue with nothing to start it.
    StopAllCoroutine();
  }
  CheckActivePoint(systemUIId, isAddToRecommend);
}

void CheckActiveManager::SetDownLoadFailFun(std::function<void()> fail) {
  // The previous handler is kept just when there was one, so setting a handler after a park does
  // not wipe the remembered one with an empty function.
  if (DownLoadFail) LastOneDownLoadFail = std::move(DownLoadFail);
  DownLoadFail = std::move(fail);
}

// A pack counts as present when its version file can be read within the size limit and passes the
// local check, and its bundle exists. For activity number 7 the bundle is activity7.respak in the
// pack's folder.
bool CheckActiveManager::LocalPackPresent(const SystemUIBtnModel& row) const {
  auto place = PackPlaces::Activity(row);
  if (!place) return false;
  const auto versionFile = place->folder / PackPlaces::kVersionName;
  auto bytes = engine::ReadFile(versionFile, nullptr, PackTrust::kVersionFileBytes);
  if (!bytes || !PackTrust::Local(place->Published(PackPlaces::kVersionName), *bytes)) return false;
  return engine::IsFile(place->folder / ("activity" + std::to_string(PackPlaces::ActivityNumber(row)) + ".respak"));
}

void CheckActiveManager::CheckActivePoint(int32_t systemUIId, bool isAddToRecommend) {
  auto row = csvSystemUIBtnModel::GetItemData(systemUIId);
  if (!row) {
    engine::Log::Warning("CheckActivePoint: no system button row " + std::to_string(systemUIId));
    return;
  }
  totalPregress = 0;
  hasDowloadError = false;
  // Each check winds the clock back to the full time-out, so a download already running gets that
  // much more time as well.
  beganDownloadTimer = downliadTimeOut;
  SetText(PackView::Percent(totalPregress * 100));
  SetFill(totalPregress);
  systemUIBtnModel = row;
  auto place = PackPlaces::Activity(*row);
  if (!place) return;
  const std::string parent = PackPlaces::GetLocalPathWithOutEndCorvane(row->ShowPrefabABLocalPath, 2);
  assetPath = ResourceLinks::ResourceBase() + "/" + parent;
  versionLocalPath = engine::Folders::Persistent().string() + "/" +
                     PackPlaces::GetLocalPathWithOutEndCorvane(row->ShowPrefabABLocalPath, 1);
  // The local mode ends here when the pack is present and otherwise falls back to the same server
  // check as the other mode.
  switch (checkPointType) {
    case CheckPointType::GetAssetFromLocal:
      if (LocalPackPresent(*row)) {
        // While another update is still pending, DownLoadEnd is held back and the callback with
        // the id is used, if set.
        if (DownLoadEnd && isHaveSthNeedUpdateCount == 0) {
          DownLoadEnd();
        } else if (DownLoadEndWithSysId) {
          DownLoadEndWithSysId(systemUIId);
        }
        return;
      }
      break;
    case CheckPointType::CompareVersionCodeFromServer:
      break;
    default:
      return;
  }
  const std::string n = std::to_string(PackPlaces::ActivityNumber(*row));
  // With activity number 7 the manifest is "Activity7" and the bundle "activity7.respak". The
  // callbacks are passed by value, so this check keeps the ones set now even if BackToDefalutPos
  // clears the shared ones while it waits.
  StartRoutine(CheckActiveUpdate(place->url, versionName, place->folder.string(), "Activity" + n,
                                 "activity" + n + ".respak", DownLoadEnd, DownLoadEndWithSysId, isAddToRecommend,
                                 systemUIId));
}

// Decides what one version check leads to. A failed fetch or a pack that is not newer reports
// completion at once, no result ends silently, and a newer pack is queued.
engine::Routine CheckActiveManager::CheckActiveUpdate(std::string url, std::string /*versionFileName*/,
                                                      std::string localPath, std::string assetMainfiestName,
                                                      std::string assetName, std::function<void()> action,
                                                      std::function<void(int32_t)> actionWithId,
                                                      bool isAddToRecommend, int32_t systemUIId) {
  engine::Ref<CheckActiveManager> self(this);
  const std::string label = "activity " + std::to_string(systemUIId);
  auto place = PackPlaces::FromUrlAndFolder(url, localPath, label);
  if (!place) co_return;
  // The version check writes into this through a pointer, so it has to live in the coroutine's
  // frame across the wait.
  PackCheck check;
  co_await PackVersionCheck::Run(&ScriptEnv::Shared(), PushUpdater(self), *place, &check);
  switch (check.outcome) {
    case PackCheck::Outcome::FetchError:
      // The activity opens from what is local.
      engine::Log::Warning("CheckActiveUpdate: " + check.url + ": " + check.error);
      ReportCompletion(action, actionWithId, systemUIId);
      co_return;
    case PackCheck::Outcome::NoResult:
      co_return;
    case PackCheck::Outcome::NotNewer:
      tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
      // The files are already current here, so the recommendation can go out now; for a newer pack
      // it waits until the download has finished.
      if (isAddToRecommend && UiHooks::PushCount() > 0) Recommend(systemUIId);
      ReportCompletion(action, actionWithId, systemUIId);
      co_return;
    case PackCheck::Outcome::Newer:
      break;
  }
  tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
  ShowProgressModelWithParentTransform();
  isNeedUpdate = true;
  // Counts this pack as pending. It is taken back in OneThingsHasDownload after a commit, or in
  // BackToDefalutPos when the failed entry is removed.
  isHaveSthNeedUpdateCount += 1;
  MyLoadQuene entry(place->url, assetMainfiestName, assetName, place->folder.string(),
                    Bound(&CheckActiveManager::OneThingsHasDownload), isAddToRecommend, systemUIId, actionWithId);
  // The entry carries its own copy of the version bytes, because tempVersionByte is overwritten by
  // the next check while this entry may still be waiting its turn.
  entry.versionBytes = tempVersionByte;
  loadQuene.push_back(std::make_shared<MyLoadQuene>(std::move(entry)));
  // With a download running the new entry just waits: OneThingsHasDownload reaches it by index.
  // The index goes back to 0 only when the queue is idle.
  if (!isBeganDownload) {
    downloadIndex = 0;
    BegainDownLoadForIndex();
  }
}

void CheckActiveManager::BegainDownLoadForIndex() {
  // Raised before the range check, so a call with the index past the end leaves it set;
  // OneThingsHasDownload lowers it again once the queue is done.
  isBeganDownload = true;
  if (downloadIndex < 0 || downloadIndex >= static_cast<int32_t>(loadQuene.size())) return;
  if (!loadQuene[static_cast<size_t>(downloadIndex)]) return;
  // A copy, since the queue can be cleared or changed while the download started from this entry
  // is still running.
  const MyLoadQuene e = *loadQuene[static_cast<size_t>(downloadIndex)];
  if (!e.IsBundle()) {
    StartRoutine(DownloadLuaAndTable(e.AssetHost, e.AssetName, e.SaveLocalPath, e.action));
    return;
  }
  const std::string label = "activity " + std::to_string(e.systemUIId);
  auto remote = PackPlaces::RelativeToBase(e.AssetHost);
  auto local = PackPlaces::RelativeToPersistent(e.SaveLocalPath);
  // Each bundle download gets a fresh number, starting at 1, so that an error can later be matched
  // to the download it came from and not just to the activity.
  currentRun_ = ++runs_;
  const uint64_t run = currentRun_;
  if (!remote || !local || !PackPlaces::SafeRelative(PackPlaces::Segments(*remote), label) ||
      !PackPlaces::SafeRelative(*local, label)) {
    engine::Log::Error(label + ": refused the download of " + e.AssetHost + " into " + e.SaveLocalPath);
    // A refused path is reported like a failed download, so the view shows the failure and the
    // entry is dropped at the later park.
    Progress(0, true, e.systemUIId, run);
    return;
  }
  auto stage = PackStage::For(*local);
  engine::Ref<CheckActiveManager> self(this);
  const int32_t id = e.systemUIId;
  auto progress = [self, id, run](float p, bool error) {
    if (CheckActiveManager* updater = self.Get(); updater && !updater->IsMarkedForDestroy())
      updater->Progress(p, error, id, run);
  };
  // The files go into the stage's folder for this pack, not into the pack itself; they take effect
  // when OneThingsHasDownload, passed here as e.action, commits them.
  StartRoutine(LoadAssetBundle3::Instance->DownLoadAssetsWithDependencies2Local(
      e.AssetHost, e.AssetsMainfiestName, e.AssetName, stage->Folder(*local).string(), e.action, progress,
      PackStage::SinkFor(stage, PackPlaces::Segments(*remote), *local)));
}

// Turns the percent of the current entry into a fraction of the whole queue. With two entries,
// index 1 and p = 50, the sum is 150 and the fraction 150 / 200 = 0.75.
void CheckActiveManager::Progress(float p, bool error, int32_t systemUIId, uint64_t run) {
  // An empty queue counts as one entry, which keeps the division below from dividing by zero.
  const float entries = loadQuene.empty() ? 1.0f : static_cast<float>(loadQuene.size());
  filesTotalProgress = static_cast<float>(downloadIndex) * 100 + p;
  totalPregress = filesTotalProgress / (entries * 100);
  engine::Log::Info("CheckActiveManager progress " + std::to_string(filesTotalProgress) + " " +
                    std::to_string(totalPregress) + " " + std::to_string(p));
  if (error) {
    hasDowloadError = true;
    SetText("Downloading Failed");
    CallNamedLater("BackToDefalutPos", CheckPointManager::kFailParkDelay);
    // One download may report its error more than once; it is recorded a single time so that the
    // park handles it once.
    const bool known = std::any_of(failedEntries_.begin(), failedEntries_.end(),
                                   [&](const FailedEntry& f) { return f.run == run; });
    if (!known) failedEntries_.push_back({run, systemUIId});
  } else {
    SetText(PackView::Percent(totalPregress * 100));
    SetFill(totalPregress);
  }
  if (dlg_downloadProgressDetegate) dlg_downloadProgressDetegate(totalPregress, error);
}

// Completion of the entry at downloadIndex. It is committed before the next download begins, and
// the callbacks run after that, so a listener finds the files in place.
void CheckActiveManager::OneThingsHasDownload() {
  engine::Log::Info("CheckActiveManager entries " + std::to_string(loadQuene.size()) + ", done " +
                    std::to_string(downloadIndex));
  // The queue may have been cleared since this download started, and then the index no longer
  // points at an entry.
  if (downloadIndex < 0 || downloadIndex >= static_cast<int32_t>(loadQuene.size())) return;
  if (!loadQuene[static_cast<size_t>(downloadIndex)]) return;
  const MyLoadQuene e = *loadQuene[static_cast<size_t>(downloadIndex)];
  if (e.isAddToRecommend && UiHooks::BlackBgActive()) Recommend(e.systemUIId);
  bool committed = false;
  if (auto local = PackPlaces::RelativeToPersistent(e.SaveLocalPath)) {
    const std::string bytes(e.versionBytes.begin(), e.versionBytes.end());
    // Without version bytes, as for the script files queued by DoQuilScripts, an empty version
    // path is passed and no version file is named for the commit.
    committed = PackStage::For(*local)->CommitMerge(
        e.versionBytes.empty() ? std::string() : *local + "/" + PackPlaces::kVersionName, bytes);
  }
  downloadIndex += 1;
  BegainDownLoadForIndex();
  if (committed) {
    if (isHaveSthNeedUpdateCount > 0) {
      isHaveSthNeedUpdateCount -= 1;
      // The last pending pack has been committed, so the download manager's flag can go up.
      if (isHaveSthNeedUpdateCount == 0) DownLoadManager::ActiveArrHasDownLoadOver = true;
    }
    if (DownLoadEnd) {
      DownLoadEnd();
    } else if (DownLoadEndWithSysId) {
      DownLoadEndWithSysId(e.systemUIId);
    }
  } else {
    engine::Log::Error("activity " + std::to_string(e.systemUIId) + ": the pack was fetched but not committed");
  }
  // The size is read now, so packs queued during the download are included. Here the queue is
  // emptied and the callbacks are cleared by the park, which must come after they have been
  // called.
  if (downloadIndex == static_cast<int32_t>(loadQuene.size())) {
    isBeganDownload = false;
    loadQuene.clear();
    if (NetLobby* lobby = NetLobby::Instance.Get()) lobby->RefreshHallMapIsDownload();
    if (NetToSever* busy = NetToSever::Instance.Get()) busy->EndNetToSever();
    BackToDefalutPos();
  }
}

// Fetches one script or table file. The action, which moves the queue on, runs only after the file
// has been fetched, checked against its published path and staged; on every other way out the
// queue stays at this entry.
engine::Routine CheckActiveManager::DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                                        std::function<void()> action) {
  if (assetName.empty()) co_return;
  auto remote = PackPlaces::RelativeToBase(host);
  auto local = PackPlaces::RelativeToPersistent(savePath);
  if (!remote || !local || !PackPlaces::SafeRelative(assetName, kLabel)) {
    engine::Log::Error("CheckActiveManager: refused the file " + assetName + " of " + host);
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  auto request = engine::Web::Get(host + "/" + assetName, DownloadLimits::With(PackTrust::kScriptFileBytes));
  while (!request->IsDone()) co_await engine::Wait(CheckPointManager::kPlainPollSeconds);
  engine::Log::Info("CheckActiveManager file " + assetName + " into " + savePath);
  if (!request->Succeeded()) {
    // A failed request changes the status line just when the server sent a body with it.
    if (!request->Text().empty()) ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  std::string why;
  if (!PackTrust::Fetched(PackPlaces::Segments(*remote) + "/" + assetName, request->Text(), &why) ||
      !PackStage::For(*local)->Stage(*local + "/" + assetName, request->Text(), &why)) {
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  if (action) action();
}

// Queues the recommendation window for the activity and drops the loaded bundle of its main
// window.
void CheckActiveManager::Recommend(int32_t systemUIId) {
  auto row = csvSystemUIBtnModel::GetItemData(systemUIId);
  if (!row) return;
  const std::string& recommendPath = row->RecommendPrefabABLocalPath;
  UiHooks::AddPush(static_cast<int32_t>(ABManager::GetABNameFromABPath(recommendPath)), recommendPath,
                   row->RecommendPrefabName.value_or(std::string()), -1, nullptr, nullptr, false, true, 3, true);
  // The window's bundle is closed and forgotten, so that the next build loads the new files.
  const std::string& path = row->ShowPrefabABLocalPath;
  if (ABManager::GetABFromEachDic(Player::gameId, path)) {
    engine::Log::Info("recommend " + row->RecommendPrefabName.value_or(std::string()) + " " + path);
    ABManager::DestoryABWithLocalPath(Player::gameId, path);
  }
  ABManager::addMoreDic.erase(path);
}

void CheckActiveManager::ShowProgressModelWithParentTransform() {
  engine::SceneObject* parent = parentTransform.Get();
  if (!parent || parent->IsMarkedForDestroy()) return;
  PackView::ShowUnder(&Object(), parent, loaclPos);
  SetFill(0);
  SetText("0%");
}

// Returns the view and the shared state to idle. It runs at start, after the last entry, on a
// time-out, on a scene jump and some time after an error, so it has to cope with an empty queue.
void CheckActiveManager::BackToDefalutPos() {
  PackView::Park(&Object());
  SetFill(0);
  SetText("0%");
  loaclPos = {0, 0};
  isBeganDownload = false;
  DownLoadEnd = nullptr;
  DownLoadEndWithSysId = nullptr;
  DownLoadFail = nullptr;
  LastOneDownLoadFail = nullptr;
  // A failed entry leaves the queue when its error is reported, so that the activity can be checked
  // again; the queue does not move on by itself.
  for (const FailedEntry& failed : failedEntries_) {
    // If run 4 failed and a cleared queue has since started run 5, the late park ignores the old
    // failure and leaves the new entry alone.
    if (failed.run != currentRun_) continue;
    if (downloadIndex >= 0 && downloadIndex < static_cast<int32_t>(loadQuene.size()) &&
        loadQuene[static_cast<size_t>(downloadIndex)] &&
        loadQuene[static_cast<size_t>(downloadIndex)]->systemUIId == failed.systemUIId) {
      // After the erase the same index points at the following entry, so it must not be advanced.
      loadQuene.erase(loadQuene.begin() + downloadIndex);
      if (isHaveSthNeedUpdateCount > 0) isHaveSthNeedUpdateCount -= 1;
    }
    // Runs are numbered from 1, so 0 matches no download.
    currentRun_ = 0;
  }
  failedEntries_.clear();
}

void CheckActiveManager::StopAllCoroutine() {
  StopAllRoutines();
  isBeganDownload = false;
}

std::string CheckActiveManager::GetLocalPathWithOutEndCorvane(const std::string& path, int deleteNum) {
  return PackPlaces::GetLocalPathWithOutEndCorvane(path, deleteNum);
}

bool CheckActiveManager::CreateFile(const std::string& path, const std::string& name, const ByteArray& info) {
  // The length is passed along with the pointer, so zero bytes inside the data do not cut it
  // short.
  return PackFiles::CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool CheckActiveManager::DeleteFile(const std::string& path, const std::string& name) {
  return PackFiles::DeleteFile(path, name);
}

void CheckActiveManager::deleteDirs(const std::string& dirs) { PackFiles::deleteDirs(dirs); }

// Runs a version script already on disk and queues the script files it lists. It does not start
// the downloads; BegainDownLoadForIndex has to be called for that.
void CheckActiveManager::DoQuilScripts(const std::string& url, const std::string& fileName) {
  auto relative = PackPlaces::RelativeToPersistent(url + "/" + fileName);
  if (!relative || !PackPlaces::SafeRelative(*relative, kLabel)) {
    engine::Log::Error("CheckActiveManager: DoQuilScripts refused " + url + "/" + fileName);
    return;
  }
  auto bytes = engine::ReadFile(engine::Folders::Persistent() / *relative, nullptr, PackTrust::kVersionFileBytes);
  if (!bytes || !ScriptTrust::AllowPackFile(*relative, *bytes, *bytes)) return;
  VersionFileRead read =
      VersionFile::RunText(ScriptEnv::Shared(), *bytes, PushUpdater(engine::Ref<CheckActiveManager>(this)));
  // Replaced only after the file has been read, allowed and run, so a refused file leaves the
  // previous list as it was.
  hotfixList.clear();
  for (const auto& [key, value] : read.luaList) hotfixList[key] = value;
  if (!bigMapModel) {
    engine::Log::Warning("CheckActiveManager: DoQuilScripts without a level row");
    return;
  }
  const std::string id = std::to_string(bigMapModel->Id);
  for (const auto& [key, value] : read.luaList) {
    const std::string name = value + ".txt";
    // One unacceptable name is skipped and the rest are still queued. With level 12 the value
    // "main.lua" gives LuaScript/game12/main.lua.txt.
    if (!PackPlaces::SafeRelative("LuaScript/game" + id + "/" + name, kLabel)) continue;
    loadQuene.push_back(std::make_shared<MyLoadQuene>(ResourceLinks::ResourceBase() + "/LuaScript/game" + id, name,
                                                      (engine::Folders::Persistent() / ("LuaScript/game" + id)).string(),
                                                      Bound(&CheckActiveManager::OneThingsHasDownload)));
  }
}

void CheckActiveManager::Command_NetOpen(const std::shared_ptr<Package>& /*pack*/) {
  engine::Log::Info("CheckActiveManager  游戏服务器 连接成功");
  if (isJumpScene && Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) {
    // Lowered before the load, so a second connection event does not load the scene again.
    isJumpScene = false;
    BackToDefalutPos();
    engine::Scenes::Load("Ready");
    Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  }
  if (NetToSever* busy = NetToSever::Instance.Get()) busy->EndNetToSever();
}

void CheckActiveManager::Command_RoomReq(const std::shared_ptr<Package>& pack) {
  if (pack) pack->Reset();
}

std::string CheckActiveManager::Describe() const {
  return "activity updater" + (progressText ? " \"" + progressText->GetText() + "\"" : std::string());
}

void CheckActiveManager::OnCreate() {
  CheckActiveManager* live = Instance.Get();
  if (live && live != this && !live->IsMarkedForDestroy()) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
}

void CheckActiveManager::OnStart() {
  // A surplus copy must stop here: the park below would clear the callbacks and flags it shares
  // with the live updater.
  if (Instance.Get() != this) return;
  isJumpScene = false;
  totalPregress = 0;
  BackToDefalutPos();
}

// Time-out clock, counting down only while a download is marked as running.
void CheckActiveManager::OnFrame() {
  if (!isBeganDownload || Instance.Get() != this) return;
  beganDownloadTimer -= static_cast<float>(engine::Time::Delta());
  if (beganDownloadTimer > 0) return;
  isBeganDownload = false;
  beganDownloadTimer = downliadTimeOut;
  // Called before the park, because the park clears this handler.
  if (DownLoadFail) DownLoadFail();
  BackToDefalutPos();
}

void CheckActiveManager::OnDestroy() {
  // A surplus copy being destroyed must not take away the live updater's registration.
  if (Instance.Get() == this) Instance = nullptr;
}

void CheckActiveManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Registering is done once; later calls return here. The names keep the spelling of the members,
  // and Progress uses the same "BackToDefalutPos" for its delayed call.
  if (registry.Find("CheckActiveManager")) return;
  registry.Register<CheckActiveManager>("CheckActiveManager", "Behaviour")
      .Field("progressImg", &CheckActiveManager::progressImg)
      .Field("progressText", &CheckActiveManager::progressText)
      .Field("beganDownloadTimer", &CheckActiveManager::beganDownloadTimer)
      .Field("downliadTimeOut", &CheckActiveManager::downliadTimeOut)
      .Field("downloadIndex", &CheckActiveManager::downloadIndex)
      .Field("filesTotalProgress", &CheckActiveManager::filesTotalProgress)
      .Field("versionLocalPath", &CheckActiveManager::versionLocalPath)
      .Field("versionName", &CheckActiveManager::versionName)
      .Field("parentTransform", &CheckActiveManager::parentTransform)
      .Field("loaclPos", &CheckActiveManager::loaclPos)
      .Operation("BegainDownLoadForIndex", &CheckActiveManager::BegainDownLoadForIndex)
      .Operation("OneThingsHasDownload", &CheckActiveManager::OneThingsHasDownload)
      .Operation("ShowProgressModelWithParentTransform", &CheckActiveManager::ShowProgressModelWithParentTransform)
      .Operation("BackToDefalutPos", &CheckActiveManager::BackToDefalutPos)
      .Operation("StopAllCoroutine", &CheckActiveManager::StopAllCoroutine);
}

// Clears the shared state, which would otherwise carry over from one test to the next. Fields of a
// single updater, such as downloadIndex and the timer, are not touched.
void CheckActiveManager::ResetForTests() {
  Instance = nullptr;
  checkPointType = CheckPointType::CompareVersionCodeFromServer;
  dlg_downloadProgressDetegate = {};
  hasDowloadError = false;
  totalPregress = 0;
  isBeganDownload = false;
  assetPath.clear();
  DownLoadEndWithSysId = {};
  DownLoadEnd = {};
  DownLoadFail = {};
  LastOneDownLoadFail = {};
  isNeedUpdate = false;
  isJumpScene = false;
  loadQuene.clear();
  hotfixList.clear();
  isHaveSthNeedUpdateCount = 0;
  failedEntries_.clear();
  runs_ = 0;
  currentRun_ = 0;
}

}  // namespace bingo
