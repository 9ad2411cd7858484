/*
 * Runs the level download queue and the separate fetches for pets and timed activities. A level
 * request clones a progress view carrying a job, compares the local pack version with the
 * server's, and queues the job only if the server copy is newer. The static queue holds the
 * downloading head and at most one waiting job; whenever the head ends, fails or loses its view,
 * the next one starts. A second static list keeps the views, so they can be parked before a scene
 * change and shown again at a map point. Pets bypass the queue: they share one reusable view and
 * one busy flag.
 */
#include "resources/DownLoadManager.h"

#include <algorithm>
#include <string>

#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "network/GameManagerStatics.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/CheckActiveManager.h"
#include "resources/CheckPointManager.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/PackPlaces.h"
#include "resources/PackStage.h"
#include "resources/PackVersionCheck.h"
#include "resources/PackView.h"
#include "resources/ResourceLinks.h"
#include "scripting/LuaCallVelkPackets.h"
#include "scripting/ScriptEnv.h"

namespace bingo {

namespace {

bool InHall() { return Player::currentScene == PlayerCurrentScene::PlayerAtHallScene; }

// False for null as well as for an object already marked for destruction, which can still be
// reachable through a Ref.
bool Alive(const engine::SceneObject* o) { return o && !o->IsMarkedForDestroy(); }

CheckPointManager* JobOf(engine::SceneObject* view) { return Alive(view) ? view->Get<CheckPointManager>() : nullptr; }

// Compares addresses only, so a job already marked for destruction is still found. Pass a non-null
// job: null would match an entry whose Ref has gone empty.
int QueueIndex(const CheckPointManager* cp) {
  for (size_t i = 0; i < DownLoadManager::downloadArr2.size(); ++i)
    if (DownLoadManager::downloadArr2[i].Get() == cp) return static_cast<int>(i);
  return -1;
}

// A level point's level id, read through the registry: this layer never includes the map.
std::optional<int32_t> PointLevel(const engine::Component* point) {
  // Empty when there is no point, no "gameId" field, or a field that does not hold an integer.
  // Callers then leave the views as they are.
  if (!point) return std::nullopt;
  auto value = engine::ComponentRegistry::Instance().GetField(*point, "gameId");
  if (!value) return std::nullopt;
  if (const auto* id = std::get_if<int64_t>(&value->v)) return static_cast<int32_t>(*id);
  return std::nullopt;
}

// Finds the point's component by its registered type name, because its class is not visible here.
// Renaming that type breaks the match without a compile error.
engine::Component* PointOf(engine::SceneObject* gamePoint) {
  if (!Alive(gamePoint)) return nullptr;
  for (int i = 0; i < gamePoint->ComponentCount(); ++i) {
    engine::Component* c = gamePoint->ComponentAt(i);
    if (c && c->TypeName() == "CheckpointClick") return c;
  }
  return nullptr;
}

// Captures a Ref rather than a raw pointer, since the push happens later, when the check calls
// into the scripts.
PushCaller PushManager(engine::Ref<DownLoadManager> manager) {
  return [manager](lua_State* L) { Conv<engine::Ref<DownLoadManager>>::Push(L, manager); };
}

// Resets the view to 0% until the next progress report. A job that has not begun downloading ends
// up with "Waiting", because that text is set last.
void ShowAtPoint(CheckPointManager* job, engine::SceneObject* point) {
  PackView::ShowUnder(&job->Object(), point, {0, 0});
  job->SetText("0%");
  job->SetFill(0);
  if (!job->isBeganDownload) job->SetText("Waiting");
}

}  // namespace

// ---- Requests and the queue ---------------------------------------------------------------------

bool DownLoadManager::IsAddToGameArr(int32_t gameid) {
  // True means the level has no live job in the queue and may be added. Dead entries are skipped,
  // so a level whose view was lost can be requested again.
  for (const auto& cp : downloadArr2)
    if (cp && !cp->IsMarkedForDestroy() && cp->gameid == gameid) return false;
  return true;
}

bool DownLoadManager::IsHaveJumpReadyCP() {
  for (const auto& cp : downloadArr2)
    if (cp && !cp->IsMarkedForDestroy() && cp->isNeedToJumpToReady) return true;
  return false;
}

void DownLoadManager::DownLoadGame(int32_t gameId, engine::Transform* trans, engine::Vector2 localPos,
                                   bool isNeedToJumpToReady, std::function<void()> DownLoadEnd,
                                   std::function<void()> DownLoadFail, std::function<void()> EndWithOutDownLoad,
                                   int32_t indexForTasksUI) {
  // The method may run without an instance, so everything that needs one, such as starting the
  // check, goes through this pointer. Without a live manager the request is dropped and no
  // callback is called.
  DownLoadManager* manager = Instance.Get();
  if (!manager || manager->IsMarkedForDestroy()) {
    engine::Log::Warning("DownLoadManager: no download manager, level " + std::to_string(gameId) + " ignored");
    return;
  }
  engine::Ref<CheckPointManager> job;
  // A level not yet queued gets a fresh view and job. A level already queued is checked again only
  // if it is the head.
  if (IsAddToGameArr(gameId)) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(kProgressModel);
    engine::SceneObject* view = prefab ? engine::Clone(prefab) : nullptr;
    CheckPointManager* cp = view ? view->Get<CheckPointManager>() : nullptr;
    if (!cp) {
      engine::Log::Error(std::string("DownLoadManager: the built-in template ") + kProgressModel +
                         " is missing or carries no level job; level " + std::to_string(gameId) + " ignored");
      if (view) engine::Destroy(view);
      return;
    }
    // Off screen until its point shows it; parked, it also outlives a scene change.
    PackView::Park(view);
    // Fetches the fill image and text from the cloned view, which later SetText and SetFill calls
    // write to.
    cp->TakeWidgets();
    cp->checkPointType = CheckPointType::CompareVersionCodeFromServer;
    cp->isNeedToJumpToReady = isNeedToJumpToReady;
    cp->indexForTasksUI = indexForTasksUI;
    manager->isNeedToJumpToReady = isNeedToJumpToReady;
    cp->DownLoadEnd = std::move(DownLoadEnd);
    cp->SetDownLoadFailFun(std::move(DownLoadFail));
    cp->EndWithOutDownLoad = std::move(EndWithOutDownLoad);
    cp->parentTransform = trans ? &trans->Object() : nullptr;
    cp->loaclPos = localPos;
    cp->gameid = gameId;
    // Both hooks take the job out of the queue so the next can start. A failed check also removes
    // the view, while a time-out leaves it on screen.
    cp->checkFailedForManager = [](CheckPointManager* failed) { HeadFailed(failed, true); };
    cp->timedOutForManager = [](CheckPointManager* late) { HeadFailed(late, false); };
    // While a queued job is due to jump to the ready scene, a new level is refused, whatever its
    // own flag says. The new job is not in the queue yet, so it cannot match itself. Its callbacks
    // are dropped with the view.
    if (IsHaveJumpReadyCP()) {
      engine::Destroy(view);
      return;
    }
    job = cp;
  } else {
    const int at = [&] {
      for (size_t i = 0; i < downloadArr2.size(); ++i)
        if (downloadArr2[i] && downloadArr2[i]->gameid == gameId) return static_cast<int>(i);
      return -1;
    }();
    if (at != 0) return;  // the waiting level: ignored
    CheckPointManager* head = downloadArr2[0].Get();
    // Its check and download stop; the downloader's retries on the root object go on.
    head->StopAllRoutines();
    // Without this reset the repeated check would find the download flag still set and would not
    // restart the head it has just stopped.
    GameHasBeginDownLoad = false;
    job = head;
  }
  // The check runs on the manager, not on the job, so stopping the job's own routines does not
  // cancel it.
  manager->StartRoutine(manager->CheckGameUpdate(job));
}

// Ends in one of three ways: a failed check removes the job, an up-to-date pack calls its callback
// and removes it, and a newer server copy puts it in the queue. Jobs and manager are held by Ref
// because either can be destroyed while the check is suspended.
engine::Routine DownLoadManager::CheckGameUpdate(engine::Ref<CheckPointManager> cp) {
  engine::Ref<DownLoadManager> self(this);
  if (!cp) co_return;
  const int32_t id = cp->gameid;
  auto row = csvBigMapModel::GetBigMapData(id);
  if (!row) {
    engine::Log::Warning("配置表中不存在关卡：" + std::to_string(id));
    // A job that never reached the queue is destroyed at once. A queued one must go through
    // HeadFailed, or the queue would stay blocked behind it.
    if (QueueIndex(cp.Get()) < 0) Discard(cp.Get()); else HeadFailed(cp.Get(), true);
    co_return;
  }
  PackCheck check;
  co_await PackVersionCheck::Run(&ScriptEnv::Shared(), PushManager(self), PackPlaces::Level(row->Id), &check);
  // Read again after the wait, since the view may have been destroyed during the check.
  CheckPointManager* job = cp.Get();
  if (!job || job->IsMarkedForDestroy()) co_return;
  // True when the head is being checked again after a repeated request, false for a new level.
  const bool queued = QueueIndex(job) >= 0;
  switch (check.outcome) {
    case PackCheck::Outcome::FetchError:
      engine::Log::Warning("CheckGameUpdate 版本文件对比出错,直接运行本地游戏 " + check.url);
      engine::Log::Warning(check.error);
      UiHooks::ShowMessage("Download Error");
      if (queued) HeadFailed(job, true); else Discard(job);
      co_return;
    case PackCheck::Outcome::NoResult:
      if (queued) HeadFailed(job, true); else Discard(job);
      co_return;
    case PackCheck::Outcome::NotNewer: {
      // EndWithOutDownLoad takes precedence; DownLoadEnd is called only when it is unset, so a
      // request gets one of the two, not both.
      if (job->EndWithOutDownLoad) {
        job->EndWithOutDownLoad();
      } else if (job->DownLoadEnd) {
        // The level and the jump flag are set before the callback. If the callback leads to a
        // server connection, Command_NetOpen then finds the flag and loads the ready scene.
        if (InHall()) {
          isNeedToJumpToReady = true;
          Player::gameId = id;
          Player::gameSceneName = engine::Format("Game{0}", id);
        }
        job->DownLoadEnd();
      }
      // The callback is foreign code and may have destroyed the job, so the Ref is tested before
      // it is used again.
      if (!cp) co_return;
      DestroyLater(&cp->Object());
      const int at = QueueIndex(cp.Get());
      if (at >= 0) {
        downloadArr2.erase(downloadArr2.begin() + at);
        // Removing the head must start the next job, or clear the running flag if none is left.
        // Removing the waiting job changes nothing for the head.
        if (at == 0) DownLoadTheFirstOne();
      }
      co_return;
    }
    case PackCheck::Outcome::Newer:
      break;
  }
  if (!queued) {
    // Another job is ahead, so the view is shown at its point straight away to tell the player
    // that the level is waiting.
    if (!downloadArr2.empty()) {
      job->ShowProgressModelWithParentTransform();
      job->SetText("Waiting");
    }
    // Keeps the queue at two entries by giving up the waiting one, never the head. With levels 5
    // and 7 queued, a request for 9 destroys the view of 7 and leaves 5 and 9.
    if (downloadArr2.size() >= 2) {
      // The waiting job is replaced; its callbacks never come.
      if (CheckPointManager* waiting = downloadArr2[1].Get()) engine::Destroy(&waiting->Object());
      downloadArr2.erase(downloadArr2.begin() + 1);
    }
    downloadArr2.emplace_back(job);
  }
  // A head that was checked again is added a second time, so code walking this list must cope with
  // duplicates as well as with dead views.
  objArr.emplace_back(&job->Object());
  // If the head is already downloading, the new job stays put until JobEnded, HeadFailed or
  // OnFrame moves the queue on.
  if (!GameHasBeginDownLoad) DownLoadTheFirstOne();
}

// Drops dead entries from the front, then starts the first live job. With an empty queue it clears
// the running flag, which lets the next queued level start at once.
void DownLoadManager::DownLoadTheFirstOne() {
  while (!downloadArr2.empty() && (!downloadArr2[0] || downloadArr2[0]->IsMarkedForDestroy()))
    downloadArr2.erase(downloadArr2.begin());
  if (downloadArr2.empty()) {
    GameHasBeginDownLoad = false;
    return;
  }
  GameHasBeginDownLoad = true;
  CheckPointManager* head = downloadArr2[0].Get();
  // The point may have vanished with its scene. The job then starts with a null transform instead
  // of a stale one.
  engine::SceneObject* parent = head->parentTransform.Get();
  head->ClickGamePoint(head->gameid, parent ? &parent->GetTransform() : nullptr, head->loaclPos,
                       [](CheckPointManager* cp) { JobEnded(cp); });
}

void DownLoadManager::JobEnded(CheckPointManager* cp) {
  if (!cp) return;
  // The view lingers for the destroy delay, but the job leaves the queue immediately, so the next
  // download does not wait for it.
  DestroyLater(&cp->Object());
  const int at = QueueIndex(cp);
  if (at < 0) return;  // a late end of a job that left the queue
  downloadArr2.erase(downloadArr2.begin() + at);
  if (at == 0) DownLoadTheFirstOne();
}

// Also accepts a job that is waiting or no longer queued: the next download is started only when
// the removed job was the head. With destroyView false the view stays as it is.
void DownLoadManager::HeadFailed(CheckPointManager* cp, bool destroyView) {
  if (!cp) return;
  if (destroyView) DestroyLater(&cp->Object());
  const int at = QueueIndex(cp);
  if (at < 0) return;
  downloadArr2.erase(downloadArr2.begin() + at);
  if (at == 0) {
    GameHasBeginDownLoad = false;
    DownLoadTheFirstOne();
  }
}

void DownLoadManager::Discard(CheckPointManager* cp) {
  if (cp && !cp->IsMarkedForDestroy()) engine::Destroy(&cp->Object());
}

// The delay needs a routine on a live, active manager. If there is none, the view is destroyed
// right away rather than left behind.
void DownLoadManager::DestroyLater(engine::SceneObject* view) {
  if (!Alive(view)) return;
  DownLoadManager* manager = Instance.Get();
  if (manager && !manager->IsMarkedForDestroy() && manager->Object().ActiveInHierarchy()) {
    manager->StartRoutine(manager->WaitAndDestory(view));
  } else {
    engine::Destroy(view);
  }
}

// Holds a Ref because the view can be destroyed by something else during the delay; the test after
// the wait avoids destroying it twice.
engine::Routine DownLoadManager::WaitAndDestory(engine::Ref<engine::SceneObject> obj) {
  co_await engine::Wait(kDestroyDelay);
  if (Alive(obj.Get())) engine::Destroy(obj.Get());
}

// ---- Views --------------------------------------------------------------------------------------

void DownLoadManager::SaveDownloadObj() {
  // Must run before a scene is loaded, because parked views outlive the change while views under a
  // map point go with it.
  for (const auto& view : objArr)
    if (Alive(view.Get())) PackView::Park(view.Get());
}

void DownLoadManager::SetTheProgressViewToBigMapPoint(engine::SceneObject* gamePoint) {
  auto id = PointLevel(PointOf(gamePoint));
  if (!id) return;
  for (const auto& view : objArr) {
    CheckPointManager* job = JobOf(view.Get());
    // The queue test leaves out finished jobs, whose views stay in the list until their delayed
    // destruction.
    if (job && job->gameid == *id && QueueIndex(job) >= 0) ShowAtPoint(job, gamePoint);
  }
}

void DownLoadManager::SetTheProgressViewToBigMapPoint2(engine::SceneObject* gamePoint, int32_t gameId,
                                                       int32_t indexForTasksUI) {
  if (!Alive(gamePoint)) return;
  for (const auto& view : objArr) {
    CheckPointManager* job = JobOf(view.Get());
    if (!job || job->gameid != gameId || QueueIndex(job) < 0) continue;
    // Zero or a negative index matches any job of the level. With index 3, only a job requested
    // with index 3 is shown.
    if (indexForTasksUI > 0 && job->indexForTasksUI != indexForTasksUI) continue;
    ShowAtPoint(job, gamePoint);
  }
}

engine::Routine DownLoadManager::ShowProgress(engine::Ref<engine::SceneObject> gamePoint,
                                              engine::Ref<engine::Component> ck, engine::Ref<engine::SceneObject> obj) {
  // After the wait the job, the point and its level are all looked up afresh. The view moves only
  // if they still belong together and the download has begun.
  co_await engine::Wait(kDestroyDelay);
  CheckPointManager* job = JobOf(obj.Get());
  auto id = PointLevel(ck.Get());
  if (job && id && job->gameid == *id && job->isBeganDownload && Alive(gamePoint.Get()))
    PackView::ShowUnder(obj.Get(), gamePoint.Get(), {0, 0});
}

void DownLoadManager::DeleteNullObj() {
  // Removes only the list entries; the views themselves are already gone or marked for
  // destruction.
  objArr.erase(std::remove_if(objArr.begin(), objArr.end(), [](const auto& v) { return !Alive(v.Get()); }),
               objArr.end());
}

void DownLoadManager::SaveDownloadObjInMidCanvasPush() {
  engine::SceneObject* bg = UiHooks::GetBlackBg().Get();
  if (!bg) return;
  // Views are collected first and parked afterwards, so that moving them cannot disturb the walk
  // over the descendants. They are matched by clone name, not through the view list.
  std::vector<engine::SceneObject*> found;
  bg->ForEachDescendant([&](engine::SceneObject& o) {
    if (o.Name() == std::string(kProgressModel) + "(Clone)" && o.ActiveInHierarchy()) found.push_back(&o);
  });
  for (engine::SceneObject* view : found) PackView::Park(view);
}

void DownLoadManager::ClearObj() {
  // The queue is not touched here. OnFrame later finds the jobs dead, removes them and resets the
  // running flag.
  for (const auto& view : objArr)
    if (Alive(view.Get())) engine::Destroy(view.Get());
  objArr.clear();
}

void DownLoadManager::Command_NetOpen(const std::shared_ptr<Package>& /*pack*/) {
  engine::Log::Info("CheckPointManager  游戏服务器 连接成功");
  // The flag is cleared before the jump, so a later connection does not load the ready scene
  // again. Views are parked before the interface is torn down and the scene is loaded.
  if (isNeedToJumpToReady && InHall()) {
    isNeedToJumpToReady = false;
    SaveDownloadObj();
    UiHooks::DestroyAllAndHidden();
    engine::Scenes::Load("Ready");
    Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  }
  // Runs on every connection, whether or not a jump took place.
  if (NetToSever* busy = NetToSever::Instance.Get()) busy->EndNetToSever();
}

// ---- Activity pre-download ----------------------------------------------------------------------

engine::Routine DownLoadManager::GetTimeActiveAndDownLoadAll1() {
  // The manager may be destroyed within the five seconds, so it is reached through a Ref
  // afterwards.
  engine::Ref<DownLoadManager> self(this);
  co_await engine::Wait(5);
  if (DownLoadManager* manager = self.Get(); manager && !manager->IsMarkedForDestroy())
    manager->GetTimeActiveAndDownLoadAll2();
}

void DownLoadManager::GetTimeActiveAndDownLoadAll2() {
  // Rebuilds the pending list from scratch: rows of type 2 whose id is also among the hall
  // entries. DownLoadEndWithSysId takes them out again one by one.
  ActiveArr.clear();
  const auto& entries = GameManagerStatics::hallEntryIdArr;
  for (const auto& [id, row] : csvSystemUIBtnModel::dict)
    if (row && row->Type == 2 && std::find(entries.begin(), entries.end(), row->Id) != entries.end())
      ActiveArr.push_back(row);
  if (ActiveArr.empty()) return;
  CheckActiveManager* updater = CheckActiveManager::Instance.Get();
  if (!updater) {
    engine::Log::Warning("DownLoadManager: no activity updater; the timed activities are not fetched");
    return;
  }
  engine::Ref<DownLoadManager> self(this);
  // The loop walks a copy because a finished activity erases its row from ActiveArr, possibly
  // while the loop is still running, which would invalidate the iteration.
  const auto rows = ActiveArr;
  for (const auto& row : rows) {
    CheckActiveManager::checkPointType = CheckPointType::CompareVersionCodeFromServer;
    CheckActiveManager::DownLoadEndWithSysId = [self](int32_t sysId) {
      if (DownLoadManager* manager = self.Get()) manager->DownLoadEndWithSysId(sysId);
    };
    updater->ClickAndDownLoadActive(row->Id, nullptr, {0, 0}, false, false);
  }
}

void DownLoadManager::DownLoadEndWithSysId(int32_t sysId) {
  engine::Log::Info("某个活动下载完了，刷新该活动的显示 sysId：" + std::to_string(sysId));
  // An id that is not pending erases nothing, but its message is still sent.
  auto at = std::find_if(ActiveArr.begin(), ActiveArr.end(), [&](const auto& row) { return row && row->Id == sysId; });
  if (at != ActiveArr.end()) ActiveArr.erase(at);
  // Tells the scripts which activity to refresh, through local message 1037 with the id as its
  // only content.
  auto pack = LuaCallVelk::LuaNewPackage(1037);
  pack->Write(sysId);
  LuaCallVelk::LuaPushLocalMessage(1, pack);
  if (ActiveArr.empty()) ActiveArrHasDownLoadOver = true;
}

void DownLoadManager::DownLoadActive(int32_t, engine::Transform*, engine::Vector2, bool, bool) {
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(CheckActiveManager::kTemplate);
  if (!prefab) {
    engine::Log::Error(std::string("DownLoadActive: no built-in template ") + CheckActiveManager::kTemplate);
    return;
  }
  engine::Clone(prefab);
}

// ---- Pet download -------------------------------------------------------------------------------

void DownLoadManager::ShowPetView(engine::SceneObject* under, engine::Vector2 localPos) {
  CheckPointManager* view = JobOf(progressModel.Get());
  if (!view) return;
  // The parent and position are stored even without a parent, in which case the view stays parked
  // and the download runs unseen.
  view->parentTransform = under;
  view->loaclPos = localPos;
  if (under) {
    PackView::ShowUnder(progressModel.Get(), under, localPos);
    view->SetText("0%");
    view->SetFill(0);
  }
}

void DownLoadManager::ParkPetView() {
  CheckPointManager* view = JobOf(progressModel.Get());
  if (!view) return;
  PackView::Park(progressModel.Get());
  view->SetText("0%");
  view->SetFill(0);
  view->loaclPos = {0, 0};
}

// DownLoadPetAB schedules this method by its name as a string, and Register exposes it under the
// same name, so a rename has to cover all three places.
void DownLoadManager::BackToDefalutPos() { ParkPetView(); }

void DownLoadManager::DownLoadPetAB(int32_t petRound, engine::Transform* trans, engine::Vector2 localPos,
                                    bool /*isOpenPetViewAfterDownload*/, std::function<void()> DownLoadEnd,
                                    std::function<void()> DownLoadFail, std::function<void()> EndWithOutDownLoad) {
  const PackPlace place = PackPlaces::Pet(petRound);
  const std::string r = std::to_string(petRound);
  const std::string bundleName = "pet_" + r + ".respak";
  std::error_code ec;
  const auto bundle = place.folder / bundleName;
  // A non-empty bundle on disk counts as present, with no version check. An empty file, or one
  // whose size cannot be read, is fetched again; the error code overload keeps file_size from
  // throwing.
  if (engine::IsFile(bundle) && std::filesystem::file_size(bundle, ec) > 0 && !ec) {
    if (EndWithOutDownLoad) EndWithOutDownLoad();
    return;
  }
  // Only one pet download runs at a time. A request made meanwhile is ignored and none of its
  // callbacks is called.
  if (HasBeganDownloadPet) return;
  // The view is created on first use and kept for later pets; it is cloned again only if it was
  // destroyed.
  if (!Alive(progressModel.Get())) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(kProgressModel);
    engine::SceneObject* view = prefab ? engine::Clone(prefab) : nullptr;
    if (!view || !view->Get<CheckPointManager>()) {
      engine::Log::Error(std::string("DownLoadPetAB: the built-in template ") + kProgressModel + " is missing");
      if (view) engine::Destroy(view);
      return;
    }
    progressModel = view;
    PackView::Park(view);
    view->Get<CheckPointManager>()->TakeWidgets();
  }
  CheckPointManager* view = JobOf(progressModel.Get());
  view->label = place.label;
  ShowPetView(trans ? &trans->Object() : nullptr, localPos);
  // Set before the routine starts, so a request arriving while it runs is turned away. The error
  // branch and the completion handler clear it.
  HasBeganDownloadPet = true;

  auto stage = PackStage::For(place.relative);
  engine::Ref<DownLoadManager> self(this);
  // Looks up manager and view on each report, since both can vanish during the download. A missing
  // view only skips the display; failures still reach DownLoadFail.
  auto progress = [self, DownLoadFail](float p, bool error, const std::string&) {
    DownLoadManager* manager = self.Get();
    if (!manager) return;
    CheckPointManager* petView = JobOf(manager->progressModel.Get());
    if (error) {
      manager->HasBeganDownloadPet = false;
      if (petView) petView->SetText("Downloading Failed");
      if (DownLoadFail) DownLoadFail();
      // Leaves the failure text readable for two seconds before the view is parked.
      manager->CallNamedLater("BackToDefalutPos", CheckPointManager::kFailParkDelay);
    } else if (petView) {
      petView->SetText(PackView::Percent(p));
      // The report is a percentage and the fill a fraction: 45 gives 0.45.
      petView->SetFill(p / 100);
    }
  };
  // The bundle was downloaded into the stage, so it counts as installed only once the merge
  // succeeds. A failed commit is reported through DownLoadFail, not DownLoadEnd.
  auto done = [self, stage, DownLoadEnd, DownLoadFail, label = place.label] {
    DownLoadManager* manager = self.Get();
    if (manager) manager->HasBeganDownloadPet = false;
    if (!stage->CommitMerge({}, {})) {
      engine::Log::Error(label + ": the bundle was fetched but not committed");
      if (DownLoadFail) DownLoadFail();
      return;
    }
    if (manager) manager->ParkPetView();
    if (DownLoadEnd) DownLoadEnd();
  };
  StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      place.url, "Pet_" + r, bundleName, stage->Folder(place.relative).string(), done, progress, 0,
      PackStage::SinkFor(stage, place.published, place.relative)));
}

void DownLoadManager::ShowPet() {
  ResourceLinks::ShowPrefabClick(ABName::UIPetPrefab, "UI/UIPet/uipet.respak", "Pet");
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void DownLoadManager::OnCreate() {
  // Only one manager may live. A second one, for example from reloading a scene that contains it,
  // destroys itself and leaves the first in charge.
  DownLoadManager* live = Instance.Get();
  if (live && live != this && !live->IsMarkedForDestroy()) {
    engine::Destroy(&Object());
    return;
  }
  isRestartDownload = true;
  Instance = this;
  // Keeps the manager across scene loads, and with it the checks and delayed destructions that run
  // as its routines.
  engine::MarkSurvivor(&Object());
}

void DownLoadManager::OnFrame() {
  if (Instance.Get() != this) return;
  // A job whose view went with the hall leaves the queue; a lost head lets the waiting job start.
  bool headLost = false;
  // Walks backwards so that erasing an entry does not shift those still to be visited. With a dead
  // head and a live waiting job, the head is erased last and the waiting job then starts.
  for (size_t i = downloadArr2.size(); i-- > 0;) {
    if (downloadArr2[i] && !downloadArr2[i]->IsMarkedForDestroy()) continue;
    if (i == 0) headLost = true;
    downloadArr2.erase(downloadArr2.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (headLost) {
    GameHasBeginDownLoad = false;
    DownLoadTheFirstOne();
  }
  if (!InHall() && GameHasBeginDownLoad && !isRestartDownload) isRestartDownload = true;
}

void DownLoadManager::OnDestroy() {
  // A duplicate that destroyed itself in OnCreate also gets here and must not clear the pointer to
  // the live manager.
  if (Instance.Get() == this) Instance = nullptr;
}

void DownLoadManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the type is registered only once.
  if (registry.Find("DownLoadManager")) return;
  registry.Register<DownLoadManager>("DownLoadManager", "Behaviour")
      .Field("isNeedToJumpToReady", &DownLoadManager::isNeedToJumpToReady)
      .Field("HasBeganDownloadPet", &DownLoadManager::HasBeganDownloadPet)
      .Operation("Restart", &DownLoadManager::Restart)
      .Operation("BackToDefalutPos", &DownLoadManager::BackToDefalutPos)
      .Operation("ShowPet", &DownLoadManager::ShowPet)
      .Operation("GetTimeActiveAndDownLoadAll2", &DownLoadManager::GetTimeActiveAndDownLoadAll2)
      .Operation("DownLoadEndWithSysId", &DownLoadManager::DownLoadEndWithSysId);
}

void DownLoadManager::ResetForTests() {
  // Clears the static state, which would otherwise carry over from one test to the next. Views
  // still in the scene are not destroyed.
  Instance = nullptr;
  downloadArr.clear();
  downloadArr2.clear();
  ActiveArr.clear();
  ActiveArrHasDownLoadOver = false;
  objArr.clear();
  GameHasBeginDownLoad = false;
  isRestartDownload = false;
}

}  // namespace bingo
