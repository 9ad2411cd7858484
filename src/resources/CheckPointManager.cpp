/*
 * Brings one level's pack up to date and drives its progress view. CheckGamePoint finds the
 * level's place and starts CheckGameUpdate, which either reports the local pack as current or
 * queues the resource bundle. BegainDownLoadForIndex and OneThingsHasDownload then walk the queue,
 * staging each file, and Commit puts the whole pack in place after the last one. Callbacks go both
 * to the DownLoadEnd handlers and to the manager that owns the job; since they may destroy the
 * job, several steps test a Ref to it before going on. Activities are handed over to
 * CheckActiveManager.
 */
#include "resources/CheckPointManager.h"

#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/CheckActiveManager.h"
#include "resources/DownloadLimits.h"
#include "resources/LoadAssetBundle2.h"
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

// Gives the version script the job as an object; the Ref is copied into the closure and so
// outlives this call.
PushCaller PushJob(engine::Ref<CheckPointManager> job) {
  return [job](lua_State* L) { Conv<engine::Ref<CheckPointManager>>::Push(L, job); };
}

bool InHall() { return Player::currentScene == PlayerCurrentScene::PlayerAtHallScene; }

}  // namespace

// Makes a callback that does nothing once the job is gone or marked for destruction, as queue
// entries and downloads can outlast it.
std::function<void()> CheckPointManager::Bound(void (CheckPointManager::*fn)()) {
  engine::Ref<CheckPointManager> self(this);
  return [self, fn] {
    if (CheckPointManager* job = self.Get(); job && !job->IsMarkedForDestroy()) (job->*fn)();
  };
}

// A label set from outside wins. Otherwise the text is built from gameid, for example "level 12",
// and kept until gameid changes, so frequent progress reports do not rebuild it.
const std::string& CheckPointManager::Label() const {
  if (!label.empty()) return label;
  if (labelFor_ != gameid || labelCache_.empty()) {
    labelFor_ = gameid;
    labelCache_ = "level " + std::to_string(gameid);
  }
  return labelCache_;
}

void CheckPointManager::SetText(const std::string& text) { PackView::SetText(progressText.Get(), Label(), text); }

void CheckPointManager::SetFill(float amount) { PackView::SetFill(progressImg.Get(), amount); }

// Finds widgets that were not set on the template: under the first child, child 0 carries the fill
// image and child 1 the text. References already set are kept, and a missing child leaves its
// widget unset for a later try.
void CheckPointManager::TakeWidgets() {
  if (progressText && progressImg) return;
  engine::SceneObject* holder = Object().Child(0);
  if (!holder) return;
  if (!progressImg)
    if (engine::SceneObject* fill = holder->Child(0)) progressImg = fill->Get<engine::Image>();
  if (!progressText)
    if (engine::SceneObject* text = holder->Child(1)) progressText = text->Get<engine::Text>();
}

void CheckPointManager::Reset() {
  totalPregress = 0;
  hasDowloadError = false;
  // The clock restarts with each check, so time spent on an earlier one does not shorten this one.
  beganDownloadTimer = downliadTimeOut;
  SetText(PackView::Percent(totalPregress * 100));
  SetFill(totalPregress);
}

// The transform and position are ignored here; the view uses the parentTransform and loaclPos
// fields instead.
void CheckPointManager::ClickGamePoint(int32_t gameId, engine::Transform* /*trans*/, engine::Vector2 /*localPos*/,
                                       DownLoadManager::DownLoadEndForManager endForManager) {
  DownLoadEndForManager = std::move(endForManager);
  // Marks the jump in advance, so that Command_NetOpen can change the scene when the connection
  // opens.
  if (isNeedToJumpToReady) isJumpScene = true;
  CheckGamePoint(gameId);
}

// Looks the level up and either accepts the local files or asks the server. An unknown level
// returns before anything is reset.
void CheckPointManager::CheckGamePoint(int32_t gameId) {
  auto row = csvBigMapModel::GetBigMapData(gameId);
  if (!row) {
    engine::Log::Warning("配置表中不存在关卡：" + std::to_string(gameId));
    return;
  }
  TakeWidgets();
  Reset();
  bigMapModel = row;
  const PackPlace place = PackPlaces::Level(row->Id);
  assetPath = place.url;
  versionLocalPath = place.folder.string();
  switch (checkPointType) {
    case CheckPointType::CompareVersionCodeFromServer:
      StartRoutine(CheckGameUpdate(place.url, versionName, versionLocalPath, {}, {}, {}));
      break;
    case CheckPointType::GetAssetFromLocal: {
      const std::string id = std::to_string(row->Id);
      // For level 12 this looks for Game12Res/game12res.respak, and below for
      // Game12Scene/game12scene.respak.
      const bool res = engine::IsFile(place.folder / ("Game" + id + "Res") / ("game" + id + "res.respak"));
      const bool scene = engine::IsFile(place.folder / ("Game" + id + "Scene") / ("game" + id + "scene.respak"));
      // Both bundles have to be there; with just one of them the job goes through the server check
      // like the other mode.
      if (res && scene) {
        if (DownLoadEnd) DownLoadEnd();
        return;
      }
      StartRoutine(CheckGameUpdate(place.url, versionName, versionLocalPath, {}, {}, {}));
      break;
    }
  }
}

// Runs the version check and sends its outcome on: failures go to checkFailedForManager, a current
// pack to the completion callbacks, a newer one into the queue. The unnamed parameters are not
// used, which is why the callers may pass empty values.
engine::Routine CheckPointManager::CheckGameUpdate(std::string url, std::string /*versionFileName*/,
                                                   std::string localPath, std::string /*assetMainfiestName*/,
                                                   std::string /*assetName*/, std::function<void()> /*action*/) {
  engine::Ref<CheckPointManager> self(this);
  auto place = PackPlaces::FromUrlAndFolder(url, localPath, Label());
  if (!place) {
    if (checkFailedForManager) checkFailedForManager(this);
    co_return;
  }
  // Filled through a pointer during the wait below, so it must stay alive in this coroutine's
  // frame.
  PackCheck check;
  co_await PackVersionCheck::Run(&ScriptEnv::Shared(), PushJob(self), *place, &check);
  switch (check.outcome) {
    // The user sees a message and the manager is told, but the local files are left as they are.
    case PackCheck::Outcome::FetchError:
      engine::Log::Warning("CheckGameUpdate 版本文件对比出错,直接运行本地游戏");
      engine::Log::Warning(check.url + ": " + check.error);
      UiHooks::ShowMessage("Download Error");
      if (checkFailedForManager) checkFailedForManager(this);
      co_return;
    case PackCheck::Outcome::NoResult:
      if (checkFailedForManager) checkFailedForManager(this);
      co_return;
    case PackCheck::Outcome::NotNewer:
      tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
      BackToDefalutPos();
      if (DownLoadEnd) DownLoadEnd();
      // DownLoadEnd may have destroyed the job, so the Ref is tested before each further use of
      // it.
      if (self && DownLoadEndForManager) DownLoadEndForManager(this);
      if (self && InHall()) isJumpScene = true;
      co_return;
    case PackCheck::Outcome::Newer:
      break;
  }
  tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
  // One stage for the whole pack: each entry of this job is collected in it until Commit.
  stage_ = PackStage::For(place->relative);
  ShowProgressModelWithParentTransform();
  isNeedUpdate = true;
  // The level row's id is preferred and gameid is used when no row has been set.
  const std::string id = std::to_string(bigMapModel ? bigMapModel->Id : gameid);
  resFolder_ = place->Local("Game" + id + "Res");
  // The queue starts afresh for each newer pack, which is why the index can be set to 0 below.
  loadQuene.clear();
  loadQuene.push_back(std::make_shared<MyLoadQuene>(
      place->url + "/Game" + id + "Res", "Game" + id + "Res", "game" + id + "res.respak",
      place->folder.string() + "/Game" + id + "Res", Bound(&CheckPointManager::OneThingsHasDownload), false, 0, nullptr));
  downloadIndex = 0;
  BegainDownLoadForIndex();
}

// Starts the entry at downloadIndex, or nothing when the index is past the end or the entry is
// null. Its completion comes back through OneThingsHasDownload, so entries run one after another.
void CheckPointManager::BegainDownLoadForIndex() {
  // This starts the time-out clock in OnFrame. It is set even when no entry is left, and
  // OneThingsHasDownload lowers it afterwards.
  isBeganDownload = true;
  if (downloadIndex < 0 || downloadIndex >= static_cast<int32_t>(loadQuene.size())) return;
  if (!loadQuene[static_cast<size_t>(downloadIndex)]) return;
  // Copied, so the values used below do not depend on the queue staying unchanged.
  const MyLoadQuene e = *loadQuene[static_cast<size_t>(downloadIndex)];
  if (!e.IsBundle()) {
    StartRoutine(DownloadLuaAndTable(e.AssetHost, e.AssetName, e.SaveLocalPath, e.action));
    return;
  }
  auto remote = PackPlaces::RelativeToBase(e.AssetHost);
  auto local = PackPlaces::RelativeToPersistent(e.SaveLocalPath);
  if (!remote || !local || !PackPlaces::SafeRelative(PackPlaces::Segments(*remote), Label()) ||
      !PackPlaces::SafeRelative(*local, Label())) {
    engine::Log::Error(Label() + ": refused the download of " + e.AssetHost + " into " + e.SaveLocalPath);
    // Reported as an error at 0 percent, which shows the failure text and schedules the park.
    Progress(0, true);
    return;
  }
  // A job that did not come through CheckGameUpdate has no stage yet. It is taken from the pack
  // folder where possible, so that later entries and Commit use the same one, and from the entry's
  // own folder otherwise.
  if (!stage_) stage_ = PackStage::For(PackPlaces::RelativeToPersistent(versionLocalPath).value_or(*local));
  engine::Ref<CheckPointManager> self(this);
  // The download can report after the job has gone, so the job is looked up again on each report.
  auto progress = [self](float p, bool error, const std::string&) {
    if (CheckPointManager* job = self.Get(); job && !job->IsMarkedForDestroy()) job->Progress(p, error);
  };
  StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      e.AssetHost, e.AssetsMainfiestName, e.AssetName, stage_->Folder(*local).string(), e.action, progress, 0,
      PackStage::SinkFor(stage_, PackPlaces::Segments(*remote), *local)));
}

// The fraction covers the whole queue: with four items, index 2 and p = 20 it is 220 / 400 = 0.55,
// shown as 55 percent.
void CheckPointManager::Progress(float p, bool error) {
  const float items = loadQuene.empty() ? 1.0f : static_cast<float>(loadQuene.size());
  filesTotalProgress = static_cast<float>(downloadIndex) * 100 + p;
  totalPregress = filesTotalProgress / (items * 100);
  if (error) {
    hasDowloadError = true;
    SetText("Downloading Failed");
    // The failure text stays up for the delay before the view is parked. The park does not lower
    // isBeganDownload, so the time-out still ends the job.
    CallNamedLater("BackToDefalutPos", kFailParkDelay);
  } else {
    PackView::SetPercent(progressText.Get(), Label(), totalPregress * 100, &shownTenths_);
    SetFill(totalPregress);
  }
  if (dlg_downloadProgressDetegate) dlg_downloadProgressDetegate(totalPregress, error);
}

// Fetches one plain file, checks it and stages it. Just the successful path calls the action, so
// after a failure the queue does not advance and the job is left to the time-out in OnFrame.
engine::Routine CheckPointManager::DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                                       std::function<void()> action) {
  if (assetName.empty()) co_return;
  auto remote = PackPlaces::RelativeToBase(host);
  auto local = PackPlaces::RelativeToPersistent(savePath);
  if (!remote || !local || !PackPlaces::SafeRelative(assetName, Label())) {
    engine::Log::Error(Label() + ": refused the file " + assetName + " of " + host);
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  // The path relative to the resource base, under which the fetched content is checked.
  const std::string published = PackPlaces::Segments(*remote) + "/" + assetName;
  auto request = engine::Web::Get(host + "/" + assetName, DownloadLimits::With(PackTrust::kScriptFileBytes));
  while (!request->IsDone()) co_await engine::Wait(kPlainPollSeconds);
  if (!request->Succeeded()) {
    engine::Log::Warning(Label() + ": " + request->Url() + " failed: " + request->Error());
    if (!request->Text().empty()) ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  std::string why;
  // The content is checked before it is staged, so a rejected file never becomes part of what
  // Commit puts in place.
  if (!PackTrust::Fetched(published, request->Text(), &why)) {
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  if (!stage_) stage_ = PackStage::For(PackPlaces::RelativeToPersistent(versionLocalPath).value_or(*local));
  if (!stage_->Stage(*local + "/" + assetName, request->Text(), &why)) {
    engine::Log::Error(Label() + ": cannot stage " + assetName + ": " + why);
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  if (action) action();
}

// Puts the staged files into the pack folder together with the version file. The version bytes
// were kept from the check, so the local version changes with the files and not before them.
bool CheckPointManager::Commit() {
  auto pack = PackPlaces::RelativeToPersistent(versionLocalPath);
  if (!pack) {
    engine::Log::Error(Label() + ": no pack folder to commit into");
    return false;
  }
  if (!stage_) stage_ = PackStage::For(*pack);
  const std::string bytes(tempVersionByte.begin(), tempVersionByte.end());
  // Without version bytes the path is left empty and no version file is named.
  const bool ok = stage_->CommitMerge(tempVersionByte.empty() ? std::string() : *pack + "/" + versionName, bytes);
  // Dropped on failure as well as on success, so a later download begins with a new stage.
  stage_.reset();
  return ok;
}

// Completion of one entry. Unlike the activity updater, which commits after each entry, this waits
// for the last one, so a level is never committed with part of its queue missing.
void CheckPointManager::OneThingsHasDownload() {
  downloadIndex += 1;
  BegainDownLoadForIndex();
  // With two entries, the first completion makes the index 1 and returns here; the second makes it
  // 2 and goes on to the commit.
  if (downloadIndex != static_cast<int32_t>(loadQuene.size())) return;
  isBeganDownload = false;
  if (!Commit()) {
    // Not whole: the pack stays as it was and the time-out ends the job.
    isBeganDownload = true;
    hasDowloadError = true;
    SetText("Downloading Failed");
    return;
  }
  engine::Ref<CheckPointManager> self(this);
  if (NetLobby* lobby = NetLobby::Instance.Get())
    lobby->RefreshHallMapIsDownload();
  else
    engine::Log::Warning(Label() + ": no hall connection for the map's download event");
  if (DownLoadEnd) DownLoadEnd();
  // Each callback may destroy the job, so the Ref is tested again before the next step touches a
  // member.
  if (self && DownLoadEndForManager) DownLoadEndForManager(this);
  if (self) BackToDefalutPos();
}

void CheckPointManager::SetDownLoadFailFun(std::function<void()> fail) {
  // The old handler moves over even when it is empty, so LastOneDownLoadFail then becomes empty
  // too.
  LastOneDownLoadFail = std::move(DownLoadFail);
  DownLoadFail = std::move(fail);
}

void CheckPointManager::ShowProgressModelWithParentTransform() {
  engine::SceneObject* parent = parentTransform.Get();
  // Without a usable parent the view stays where it is, and the download goes on without it.
  if (!parent || parent->IsMarkedForDestroy() || IsMarkedForDestroy()) return;
  PackView::ShowUnder(&Object(), parent, loaclPos);
  SetText("0%");
  SetFill(0);
}

// Resets just the view. The callbacks, the queue and the running flag are kept, so a caller that
// wants the job ended has to lower isBeganDownload itself.
void CheckPointManager::BackToDefalutPos() {
  PackView::Park(&Object());
  SetText("0%");
  SetFill(0);
  loaclPos = {0, 0};
}

void CheckPointManager::DestoryObj() { engine::Destroy(&Object()); }

bool CheckPointManager::CreateFile(const std::string& path, const std::string& name, const ByteArray& info) {
  return PackFiles::CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool CheckPointManager::DeleteFile(const std::string& path, const std::string& name) {
  return PackFiles::DeleteFile(path, name);
}

void CheckPointManager::deleteDirs(const std::string& dirs) { PackFiles::deleteDirs(dirs); }

// Reads a version script from the persistent folder, runs it and queues the files it lists;
// starting the queue is left to the caller.
void CheckPointManager::DoQuilScripts(const std::string& url, const std::string& fileName) {
  auto relative = PackPlaces::RelativeToPersistent(url + "/" + fileName);
  if (!relative || !PackPlaces::SafeRelative(*relative, Label())) {
    engine::Log::Error(Label() + ": DoQuilScripts refused " + url + "/" + fileName);
    return;
  }
  auto bytes = engine::ReadFile(engine::Folders::Persistent() / *relative, nullptr, PackTrust::kVersionFileBytes);
  if (!bytes) {
    engine::Log::Warning(Label() + ": DoQuilScripts: no file " + *relative);
    return;
  }
  if (!ScriptTrust::AllowPackFile(*relative, *bytes, *bytes)) return;
  VersionFileRead read = VersionFile::RunText(ScriptEnv::Shared(), *bytes, PushJob(engine::Ref<CheckPointManager>(this)));
  // Reached only for a file that was found and allowed, so a refusal keeps the earlier list.
  hotfixList.clear();
  for (const auto& [key, value] : read.luaList) hotfixList[key] = value;
  // The list is filled even without a level row, but the download paths need the row's id, so
  // nothing is queued.
  if (!bigMapModel) {
    engine::Log::Warning(Label() + ": DoQuilScripts without a level row");
    return;
  }
  const std::string id = std::to_string(bigMapModel->Id);
  for (const auto& [key, value] : read.luaList) {
    const std::string name = value + ".txt";
    // A name that does not pass is left out without stopping the others. For level 5 the value
    // "ui.lua" becomes LuaScript/game5/ui.lua.txt.
    if (!PackPlaces::SafeRelative("LuaScript/game" + id + "/" + name, Label())) continue;
    loadQuene.push_back(std::make_shared<MyLoadQuene>(ResourceLinks::ResourceBase() + "/LuaScript/game" + id, name,
                                                      (engine::Folders::Persistent() / ("LuaScript/game" + id)).string(),
                                                      Bound(&CheckPointManager::OneThingsHasDownload)));
  }
}

void CheckPointManager::ClickAndDownLoadActive(int32_t systemUIId, engine::Transform* trans, engine::Vector2 localPos) {
  // A null transform clears the parent here, whereas the activity updater's own click method would
  // keep the old one.
  parentTransform = trans ? &trans->Object() : nullptr;
  loaclPos = localPos;
  // The busy state begins before the check; the activity updater ends it when its queue has
  // finished.
  if (NetToSever* busy = NetToSever::Instance.Get()) busy->BeginNetToSever();
  CheckActivePoint(systemUIId);
}

void CheckPointManager::CheckActivePoint(int32_t systemUIId) {
  auto row = csvSystemUIBtnModel::GetItemData(systemUIId);
  if (!row) {
    engine::Log::Warning("SystemUI配置表中不存在该活动：" + std::to_string(systemUIId));
    return;
  }
  TakeWidgets();
  Reset();
  systemUIBtnModel = row;
  assetPath = ResourceLinks::ResourceBase() + "/" + row->ShowPrefabABLocalPath;
  versionLocalPath = engine::Folders::Persistent().string() + "/" + GetLocalPathWithOutEndCorvane(row->ShowPrefabABLocalPath);
  // Its own places are not consistent with the activity packs: the activity updater checks the pack
  // and downloads it, and tells this job when it is current.
  CheckActiveManager* updater = CheckActiveManager::Instance.Get();
  if (!updater) {
    engine::Log::Warning(Label() + ": no activity updater for activity " + std::to_string(systemUIId));
    return;
  }
  engine::Ref<CheckPointManager> self(this);
  // The updater's mode is shared state, so this job's mode has to be copied over before the check
  // starts.
  CheckActiveManager::checkPointType = checkPointType;
  // The job's handler is read when the activity is finished, not now, so one set in the meantime
  // is still used. If the job has gone, the event is dropped.
  CheckActiveManager::DownLoadEnd = [self] {
    if (CheckPointManager* job = self.Get(); job && job->DownLoadEnd) job->DownLoadEnd();
  };
  // No parent is passed, so the updater keeps the one it had; the two false values mean an
  // ordinary request that leaves its queue alone.
  updater->ClickAndDownLoadActive(systemUIId, nullptr, {0, 0}, false, false);
}

std::string CheckPointManager::GetLocalPathWithOutEndCorvane(const std::string& path) {
  return PackPlaces::GetLocalPathWithOutEndCorvane(path, 1);
}

// Decides whether an opened connection leads to the Ready scene. Without a wish to jump it just
// ends the busy state; with one it also needs the player to be in the hall, and otherwise
// isJumpScene stays set for the next connection.
void CheckPointManager::Command_NetOpen(const std::shared_ptr<Package>& /*pack*/) {
  engine::Log::Info("CheckPointManager  游戏服务器 连接成功");
  NetToSever* busy = NetToSever::Instance.Get();
  if (isNeedToJumpToReady) {
    isJumpScene = true;
  } else if (!isJumpScene) {
    if (busy) busy->EndNetToSever();
    return;
  }
  if (InHall()) {
    isJumpScene = false;
    // The download objects are saved first, before the windows are destroyed and the scene
    // changes.
    DownLoadManager::SaveDownloadObj();
    UiHooks::DestroyAllAndHidden();
    engine::Scenes::Load("Ready");
    Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  }
  if (busy) busy->EndNetToSever();
}

void CheckPointManager::Command_RoomReq(const std::shared_ptr<Package>& pack) {
  if (pack) pack->Reset();
}

std::string CheckPointManager::Describe() const {
  return "level job " + std::to_string(gameid) + (progressText ? " \"" + progressText->GetText() + "\"" : std::string());
}

// Puts the defaults back over values from the template, then claims Instance if it is free; with
// another one in place this object destroys itself.
void CheckPointManager::OnCreate() {
  downliadTimeOut = kTimeOut;
  versionName = "HotfixMain.lua.txt";
  loaclPos = {0, 0};
  if (!Instance) {
    Instance = this;
    // A view made at the root survives scene loads; one made under another object lives with it.
    if (!Object().Parent()) engine::MarkSurvivor(&Object());
  } else if (Instance.Get() != this) {
    engine::Destroy(&Object());
  }
}

void CheckPointManager::OnStart() {
  isJumpScene = false;
  totalPregress = 0;
}

// Looks for missing widgets each frame and counts the time-out down while a download is marked as
// running.
void CheckPointManager::OnFrame() {
  TakeWidgets();
  if (!isBeganDownload) return;
  beganDownloadTimer -= static_cast<float>(engine::Time::Delta());
  if (beganDownloadTimer > 0) return;
  isBeganDownload = false;
  // Wound back now, so that a later download does not begin with an expired clock.
  beganDownloadTimer = downliadTimeOut;
  engine::Ref<CheckPointManager> self(this);
  if (DownLoadFail) DownLoadFail();
  // The failure handler may have destroyed the job, and the park below would then touch a dead
  // object.
  if (!self) return;
  BackToDefalutPos();
  // Told last, when the view is already parked and the job needs nothing more from itself.
  if (timedOutForManager) timedOutForManager(this);
}

void CheckPointManager::OnDestroy() {
  engine::Log::Info("------------CheckPointManager 被销毁 ， gameid:" + std::to_string(gameid));
}

void CheckPointManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second call returns here, so the type and its enum are registered once.
  if (registry.Find("CheckPointManager")) return;
  registry.RegisterEnum<CheckPointType>({{"CompareVersionCodeFromServer", 0}, {"GetAssetFromLocal", 1}});
  registry.Register<CheckPointManager>("CheckPointManager", "Behaviour")
      .Field("checkPointType", &CheckPointManager::checkPointType)
      .Field("progressImg", &CheckPointManager::progressImg)
      .Field("progressText", &CheckPointManager::progressText)
      .Field("hasCheckGameAndNeedUpdate", &CheckPointManager::hasCheckGameAndNeedUpdate)
      .Field("isNeedToJumpToReady", &CheckPointManager::isNeedToJumpToReady)
      .Field("hasDowloadError", &CheckPointManager::hasDowloadError)
      .Field("totalPregress", &CheckPointManager::totalPregress)
      .Field("isBeganDownload", &CheckPointManager::isBeganDownload)
      .Field("beganDownloadTimer", &CheckPointManager::beganDownloadTimer)
      .Field("downliadTimeOut", &CheckPointManager::downliadTimeOut)
      .Field("isJumpScene", &CheckPointManager::isJumpScene)
      .Field("indexForTasksUI", &CheckPointManager::indexForTasksUI)
      .Field("downloadIndex", &CheckPointManager::downloadIndex)
      .Field("filesTotalProgress", &CheckPointManager::filesTotalProgress)
      .Field("versionLocalPath", &CheckPointManager::versionLocalPath)
      .Field("versionName", &CheckPointManager::versionName)
      .Field("parentTransform", &CheckPointManager::parentTransform)
      .Field("loaclPos", &CheckPointManager::loaclPos)
      .Field("gameid", &CheckPointManager::gameid)
      .Operation("CheckGamePoint", &CheckPointManager::CheckGamePoint)
      .Operation("CheckActivePoint", &CheckPointManager::CheckActivePoint)
      .Operation("BegainDownLoadForIndex", &CheckPointManager::BegainDownLoadForIndex)
      .Operation("OneThingsHasDownload", &CheckPointManager::OneThingsHasDownload)
      .Operation("ShowProgressModelWithParentTransform", &CheckPointManager::ShowProgressModelWithParentTransform)
      .Operation("BackToDefalutPos", &CheckPointManager::BackToDefalutPos)
      .Operation("DestoryObj", &CheckPointManager::DestoryObj)
      .Operation("StopAllCoroutine", &CheckPointManager::StopAllCoroutine);
}

// Clears the progress delegate, path, update flag, queue and script list; the job's stage, timers
// and callbacks are left as they are.
void CheckPointManager::ResetForTests() {
  dlg_downloadProgressDetegate = {};
  assetPath.clear();
  isNeedUpdate = false;
  loadQuene.clear();
  hotfixList.clear();
}

}  // namespace bingo
