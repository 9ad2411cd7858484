// CheckPointManager for scripts: a level download job with its script forms. The progress observer
// and the callbacks take Lua functions; routines start on the job and return nothing.
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/CheckPointManager.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// The two modes that checkPointType can hold, under their C++ names. A new enumerator needs a pair
// of its own in this list before scripts can name it.
void BindCheckPointType(Bindings& b) {
  b.Enum<CheckPointType>("CheckPointType", {{"CompareVersionCodeFromServer", CheckPointType::CompareVersionCodeFromServer},
                                            {"GetAssetFromLocal", CheckPointType::GetAssetFromLocal}});
}

// A job keeps its own progress, callbacks, target fields and flags, so two level downloads can be
// set up side by side. The progress observer, assetPath, isNeedUpdate, loadQuene and hotfixList
// are static and shared between jobs: a script that sets one of them through one job changes it
// for the others too.
void BindCheckPointManager(Bindings& b) {
  using C = CheckPointManager;
  using Action = std::function<void()>;
  // Instance is bound here as a member of the job, unlike the static getter of the same name on
  // CheckActiveManager and DownLoadManager. Callback members such as DownLoadEnd are bound by
  // pointer as well, so they belong to one job and must be set on the job that is to report.
  b.Class<C, engine::Behaviour>("CheckPointManager")
      .StaticProperty(
          "dlg_downloadProgressDetegate", [] { return C::dlg_downloadProgressDetegate; },
          [](std::function<void(float, bool)> observer) { C::dlg_downloadProgressDetegate = std::move(observer); })
      .StaticField("assetPath", &C::assetPath)
      .StaticField("isNeedUpdate", &C::isNeedUpdate)
      .StaticField("loadQuene", &C::loadQuene)
      .StaticField("hotfixList", &C::hotfixList)
      .Property("checkPointType", &C::checkPointType)
      .Property("progressImg", &C::progressImg)
      .Property("progressText", &C::progressText)
      .Property("hasCheckGameAndNeedUpdate", &C::hasCheckGameAndNeedUpdate)
      .Property("isNeedToJumpToReady", &C::isNeedToJumpToReady)
      .Property("hasDowloadError", &C::hasDowloadError)
      .Property("totalPregress", &C::totalPregress)
      .Property("isBeganDownload", &C::isBeganDownload)
      .Property("beganDownloadTimer", &C::beganDownloadTimer)
      .Property("downliadTimeOut", &C::downliadTimeOut)
      .Property("Instance", &C::Instance)
      .Property("DownLoadEnd", &C::DownLoadEnd)
      .Property("DownLoadFail", &C::DownLoadFail)
      .Property("LastOneDownLoadFail", &C::LastOneDownLoadFail)
      .Property("EndWithOutDownLoad", &C::EndWithOutDownLoad)
      .Property("isJumpScene", &C::isJumpScene)
      .Property("indexForTasksUI", &C::indexForTasksUI)
      .Property("bigMapModel", &C::bigMapModel)
      .Property("systemUIBtnModel", &C::systemUIBtnModel)
      .Property("downloadIndex", &C::downloadIndex)
      .Property("filesTotalProgress", &C::filesTotalProgress)
      .Property("tempVersionByte", &C::tempVersionByte)
      .Property("versionLocalPath", &C::versionLocalPath)
      .Property("versionName", &C::versionName)
      .Property("parentTransform", &C::parentTransform)
      .Property("loaclPos", &C::loaclPos)
      .Property("gameid", &C::gameid)
      .Method("ClickGamePoint",
              [](C& c, int32_t gameId, engine::Transform* trans, engine::Vector2 localPos,
                 std::function<void(engine::Ref<C>)> endForManager) {
                // Stays empty when the script passes no function. Wrapping the empty function
                // regardless would give ClickGamePoint a callable that tests as set and throws
                // std::bad_function_call once it is run.
                DownLoadManager::DownLoadEndForManager end;
                // The C++ side reports the finished job as a raw pointer; scripts receive it as an
                // engine::Ref. The function is captured by copy, so it outlives this lambda.
                if (endForManager) end = [endForManager](C* cp) { endForManager(engine::Ref<C>(cp)); };
                // A plain call, not a routine: ClickGamePoint runs inside the script's own call,
                // unlike CheckGameUpdate and DownloadLuaAndTable below.
                c.ClickGamePoint(gameId, trans, localPos, std::move(end));
              })
      .Method("CheckGamePoint", &C::CheckGamePoint)
      .Method("CheckGameUpdate",
              [](C& c, std::string url, std::string versionFileName, std::string localPath, std::string manifest,
                 std::string assetName, Action action) {
                // The routine runs on this job object, not on DownLoadManager. The string
                // arguments end with this lambda, as in the CheckActiveManager binding.
                c.StartRoutine(c.CheckGameUpdate(url, versionFileName, localPath, manifest, assetName, std::move(action)));
              })
      .Method("BegainDownLoadForIndex", &C::BegainDownLoadForIndex)
      .Method("OneThingsHasDownload", &C::OneThingsHasDownload)
      .Method("DownloadLuaAndTable",
              [](C& c, std::string host, std::string assetName, std::string savePath, Action action) {
                // The action is moved into the routine and is the script's notice of completion,
                // as no value comes back from here.
                c.StartRoutine(c.DownloadLuaAndTable(host, assetName, savePath, std::move(action)));
              })
      .Method("SetDownLoadFailFun", &C::SetDownLoadFailFun)
      .Method("ShowProgressModelWithParentTransform", &C::ShowProgressModelWithParentTransform)
      .Method("BackToDefalutPos", &C::BackToDefalutPos)
      .Method("DestoryObj", &C::DestoryObj)
      .Method("CreateFile", &C::CreateFile)
      .Method("DeleteFile", &C::DeleteFile)
      .Method("deleteDirs", &C::deleteDirs)
      .Method("DoQuilScripts", &C::DoQuilScripts)
      .Method("ClickAndDownLoadActive", &C::ClickAndDownLoadActive)
      .Method("CheckActivePoint", &C::CheckActivePoint)
      .Static("GetLocalPathWithOutEndCorvane", [](std::string path) { return C::GetLocalPathWithOutEndCorvane(path); })
      .Method("Command_NetOpen", &C::Command_NetOpen)
      .Method("Command_RoomReq", &C::Command_RoomReq)
      .Method("StopAllCoroutine", &C::StopAllCoroutine);
}

}  // namespace bingo
