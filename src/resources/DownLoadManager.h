// The process-wide front for level downloads. A request checks the level's version file at once (the
// pre-check), answers at once when the level is up to date, and otherwise queues a level download job
// on a new progress view: at most two jobs, the running head and one waiting job, which a newer request
// replaces. The views outlive scene changes by being parked under the pop-up layer and come back to
// their level points when the hall map is built again. The manager also runs the activity pre-download
// and the pet bundle download, and the game-server hand-over into the ready room.
//
// The manager is a component of the object "DownLoadManager" of the loading scene; it survives scene
// loads. Code below the hall map never includes the map: a level point is read through the component
// registry ("CheckpointClick", field "gameId").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "network/Package.h"

namespace bingo {

class CheckPointManager;
struct SystemUIBtnModel;

enum class DownLoadModelType : int32_t {
  DownLoadModelTypeGame = 0,
  DownLoadModelTypeActive = 1,
};

// A record of an earlier form of the queue; nothing uses it.
struct DownLoadModel {
  DownLoadModelType type = DownLoadModelType::DownLoadModelTypeGame;
  int32_t id = 0;
};

class DownLoadManager : public engine::Behaviour {
 public:
  // How a job tells the queue that it has ended.
  using DownLoadEndForManager = std::function<void(CheckPointManager* cp)>;

  static constexpr const char* kProgressModel = "ProgressModel";
  // Seconds before a finished job's view goes.
  static constexpr double kDestroyDelay = 0.1;

  static inline engine::Ref<DownLoadManager> Instance;
  static inline std::vector<DownLoadModel> downloadArr;
  // The queue: index 0 the running job (the head), index 1 the waiting one.
  static inline std::vector<engine::Ref<CheckPointManager>> downloadArr2;
  static inline std::vector<std::shared_ptr<SystemUIBtnModel>> ActiveArr;
  static inline bool ActiveArrHasDownLoadOver = false;
  // The progress views of queued jobs (may hold destroyed entries and repeats).
  static inline std::vector<engine::Ref<engine::SceneObject>> objArr;
  static inline bool GameHasBeginDownLoad = false;
  // Set when the manager is created and while a level download runs outside the hall; the hall map
  // and the ready room clear it.
  static inline bool isRestartDownload = false;
  bool isNeedToJumpToReady = false;
  // The pet download's progress view, made once and reused.
  engine::Ref<engine::SceneObject> progressModel;
  bool HasBeganDownloadPet = false;

  // A level request; every callback may be empty and may be called inside this call or later. No
  // callback comes when the version file cannot be fetched, or when the request is ignored or its
  // job replaced.
  static void DownLoadGame(int32_t gameId, engine::Transform* trans, engine::Vector2 localPos, bool isNeedToJumpToReady,
                           std::function<void()> DownLoadEnd, std::function<void()> DownLoadFail,
                           std::function<void()> EndWithOutDownLoad, int32_t indexForTasksUI);
  static bool IsAddToGameArr(int32_t gameid);
  static bool IsHaveJumpReadyCP();
  // The pre-check of a job (a routine on the manager).
  engine::Routine CheckGameUpdate(engine::Ref<CheckPointManager> cp);
  static void DownLoadTheFirstOne();
  void Restart() { DownLoadTheFirstOne(); }
  engine::Routine WaitAndDestory(engine::Ref<engine::SceneObject> obj);

  // Parks the progress views so that they outlive a scene change.
  static void SaveDownloadObj();
  // Shows a queued download's progress view on the level point of its level.
  static void SetTheProgressViewToBigMapPoint(engine::SceneObject* gamePoint);
  static void SetTheProgressViewToBigMapPoint2(engine::SceneObject* gamePoint, int32_t gameId, int32_t indexForTasksUI);
  // 0.1 s later, obj under gamePoint when its job is of the point's level and downloading.
  engine::Routine ShowProgress(engine::Ref<engine::SceneObject> gamePoint, engine::Ref<engine::Component> ck,
                               engine::Ref<engine::SceneObject> obj);
  // Drops destroyed progress views.
  static void DeleteNullObj();
  static void SaveDownloadObjInMidCanvasPush();
  static void ClearObj();
  void Command_NetOpen(const std::shared_ptr<Package>& pack);

  // The activity pre-download: 5 s, then every timed activity of the hall's entries. A routine any
  // behaviour may run (the hall map runs it on itself, so leaving the hall cancels it).
  engine::Routine GetTimeActiveAndDownLoadAll1();
  void GetTimeActiveAndDownLoadAll2();
  void DownLoadEndWithSysId(int32_t sysId);
  void DownLoadActive(int32_t systemUIId, engine::Transform* trans, engine::Vector2 localPos, bool isAddToRecommend,
                      bool clearDownLoadQuene);
  // The pet bundle of a round; a non-empty local bundle counts as current.
  void DownLoadPetAB(int32_t petRound, engine::Transform* trans, engine::Vector2 localPos,
                     bool isOpenPetViewAfterDownload, std::function<void()> DownLoadEnd,
                     std::function<void()> DownLoadFail, std::function<void()> EndWithOutDownLoad);
  void ShowPet();
  // Parks the pet view.
  void BackToDefalutPos();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  // A job's end as the queue handles it: the view goes 0.1 s later, the job leaves the queue by
  // identity, and a head's end starts the next job.
  static void JobEnded(CheckPointManager* cp);
  // A head whose check failed or whose time-out fired leaves the queue; the next job starts.
  static void HeadFailed(CheckPointManager* cp, bool destroyView);
  static void DestroyLater(engine::SceneObject* view);
  static void Discard(CheckPointManager* cp);
  void ShowPetView(engine::SceneObject* under, engine::Vector2 localPos);
  void ParkPetView();
};

}  // namespace bingo
