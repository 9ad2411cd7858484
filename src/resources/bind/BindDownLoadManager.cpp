// DownLoadManager for scripts: the level queue, its views, the game-server hand-over, the activity
// pre-download and the pet download. Routines start on the manager and return nothing.
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/CheckPointManager.h"
#include "resources/DownLoadManager.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// The queue belongs to the class, not to an object: DownLoadGame, the view helpers and the three
// arrays are static and can be used without holding the manager. Routines need an object to run
// on, so those are methods called on Instance.
void BindDownLoadManager(Bindings& b) {
  using M = DownLoadManager;
  using Action = std::function<void()>;
  // Instance, downloadArr2, objArr and ActiveArr have a getter and no setter, so a script cannot
  // assign them. Their lambdas return by value, and a fresh read runs the getter again.
  // CheckGameUpdate, WaitAndDestory, ShowProgress and GetTimeActiveAndDownLoadAll1 are started as
  // routines, while GetTimeActiveAndDownLoadAll2 is bound as an ordinary method.
  b.Class<M, engine::Behaviour>("DownLoadManager")
      .StaticProperty("Instance", [] { return M::Instance; })
      .StaticField("ActiveArrHasDownLoadOver", &M::ActiveArrHasDownLoadOver)
      .StaticField("GameHasBeginDownLoad", &M::GameHasBeginDownLoad)
      .StaticField("isRestartDownload", &M::isRestartDownload)
      .StaticProperty("downloadArr2", [] { return M::downloadArr2; })
      .StaticProperty("objArr", [] { return M::objArr; })
      .StaticProperty("ActiveArr", [] { return M::ActiveArr; })
      .Static("DownLoadGame",
              [](int32_t gameId, engine::Transform* trans, engine::Vector2 localPos, bool isNeedToJumpToReady,
                 Action end, Action fail, Action without, int32_t indexForTasksUI) {
                // end, fail and without have the same type, so the compiler would accept them in
                // the wrong order. Keep the order equal to that of DownLoadGame when the list
                // changes.
                M::DownLoadGame(gameId, trans, localPos, isNeedToJumpToReady, std::move(end), std::move(fail),
                                std::move(without), indexForTasksUI);
              })
      .Static("IsAddToGameArr", [](int32_t gameid) { return M::IsAddToGameArr(gameid); })
      .Static("IsHaveJumpReadyCP", [] { return M::IsHaveJumpReadyCP(); })
      .Static("DownLoadTheFirstOne", [] { M::DownLoadTheFirstOne(); })
      .Static("SaveDownloadObj", [] { M::SaveDownloadObj(); })
      .Static("SetTheProgressViewToBigMapPoint", [](engine::SceneObject* gamePoint) {
        M::SetTheProgressViewToBigMapPoint(gamePoint);
      })
      .Static("SetTheProgressViewToBigMapPoint2", [](engine::SceneObject* gamePoint, int32_t gameId, int32_t index) {
        // Takes the game id and an index besides the point object; the form above works from the
        // object alone.
        M::SetTheProgressViewToBigMapPoint2(gamePoint, gameId, index);
      })
      .Static("DeleteNullObj", [] { M::DeleteNullObj(); })
      .Static("SaveDownloadObjInMidCanvasPush", [] { M::SaveDownloadObjInMidCanvasPush(); })
      .Static("ClearObj", [] { M::ClearObj(); })
      .Property("isNeedToJumpToReady", &M::isNeedToJumpToReady)
      .Property("progressModel", &M::progressModel)
      .Property("HasBeganDownloadPet", &M::HasBeganDownloadPet)
      .Method("Restart", &M::Restart)
      .Method("CheckGameUpdate", [](M& m, engine::Ref<CheckPointManager> cp) { m.StartRoutine(m.CheckGameUpdate(cp)); })
      .Method("WaitAndDestory",
              [](M& m, engine::SceneObject* obj) { m.StartRoutine(m.WaitAndDestory(engine::Ref<engine::SceneObject>(obj))); })
      .Method("ShowProgress",
              [](M& m, engine::SceneObject* gamePoint, engine::Ref<engine::Component> ck, engine::SceneObject* obj) {
                // Runs on the manager, so the progress view is not tied to the script that asked
                // for it. ck arrives as a reference to any component, not to one job class.
                m.StartRoutine(m.ShowProgress(gamePoint, ck, obj));
              })
      .Method("Command_NetOpen", &M::Command_NetOpen)
      .Method("GetTimeActiveAndDownLoadAll1", [](M& m) { m.StartRoutine(m.GetTimeActiveAndDownLoadAll1()); })
      .Method("GetTimeActiveAndDownLoadAll2", &M::GetTimeActiveAndDownLoadAll2)
      .Method("DownLoadEndWithSysId", &M::DownLoadEndWithSysId)
      .Method("DownLoadActive", &M::DownLoadActive)
      .Method("DownLoadPetAB",
              [](M& m, int32_t round, engine::Transform* trans, engine::Vector2 localPos, bool open, Action end,
                 Action fail, Action without) {
                // Ends in the same three callbacks as DownLoadGame, in the same order and with the
                // same type, but has no index after them. It is called directly and not started as
                // a routine here.
                m.DownLoadPetAB(round, trans, localPos, open, std::move(end), std::move(fail), std::move(without));
              })
      .Method("ShowPet", &M::ShowPet)
      .Method("BackToDefalutPos", &M::BackToDefalutPos);
}

// Tells level downloads from activity downloads by name, so scripts need not rely on the numeric
// values.
void BindDownLoadModelType(Bindings& b) {
  b.Enum<DownLoadModelType>("DownLoadModelType", {{"DownLoadModelTypeGame", DownLoadModelType::DownLoadModelTypeGame},
                                                  {"DownLoadModelTypeActive", DownLoadModelType::DownLoadModelTypeActive}});
}

}  // namespace bingo
