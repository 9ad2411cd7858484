// CheckActiveManager for scripts: the live updater, its shared state and its operations. Callbacks
// take Lua functions; routines start on the updater and return nothing.
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/CheckActiveManager.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// State on this class is static for the most part: the queue, the flags and the callbacks exist
// once, whichever object a script holds. CheckPointManager binds several of the same names
// (checkPointType, hasDowloadError, totalPregress, isBeganDownload, DownLoadEnd) per object
// instead, so script code cannot be carried from one class to the other unchanged. Assigning a
// callback replaces the earlier one; it does not add a second listener.
void BindCheckActiveManager(Bindings& b) {
  using C = CheckActiveManager;
  using Action = std::function<void()>;
  // The quoted names are what scripts look up, odd spellings included, so renaming a C++ member
  // must leave its string alone. Instance has a getter and no setter, while the callback
  // properties have both. Plain members are bound by pointer; a lambda stands in where a call has
  // to be adapted, as for the two routines below. GetLocalPathWithOutEndCorvane takes a count as
  // its second argument here, and the CheckPointManager form takes the path alone.
  b.Class<C, engine::Behaviour>("CheckActiveManager")
      .StaticProperty("Instance", [] { return C::Instance; })
      .StaticField("checkPointType", &C::checkPointType)
      .StaticProperty(
          "dlg_downloadProgressDetegate", [] { return C::dlg_downloadProgressDetegate; },
          [](std::function<void(float, bool)> observer) { C::dlg_downloadProgressDetegate = std::move(observer); })
      .StaticField("hasDowloadError", &C::hasDowloadError)
      .StaticField("totalPregress", &C::totalPregress)
      .StaticField("isBeganDownload", &C::isBeganDownload)
      .StaticField("assetPath", &C::assetPath)
      .StaticProperty(
          "DownLoadEndWithSysId", [] { return C::DownLoadEndWithSysId; },
          [](std::function<void(int32_t)> end) { C::DownLoadEndWithSysId = std::move(end); })
      .StaticProperty(
          "DownLoadEnd", [] { return C::DownLoadEnd; }, [](Action end) { C::DownLoadEnd = std::move(end); })
      .StaticProperty(
          "DownLoadFail", [] { return C::DownLoadFail; }, [](Action fail) { C::DownLoadFail = std::move(fail); })
      .StaticProperty(
          "LastOneDownLoadFail", [] { return C::LastOneDownLoadFail; },
          [](Action fail) { C::LastOneDownLoadFail = std::move(fail); })
      .StaticField("isNeedUpdate", &C::isNeedUpdate)
      .StaticField("isJumpScene", &C::isJumpScene)
      .StaticField("loadQuene", &C::loadQuene)
      .StaticField("hotfixList", &C::hotfixList)
      .StaticField("isHaveSthNeedUpdateCount", &C::isHaveSthNeedUpdateCount)
      .Static("GetLocalPathWithOutEndCorvane",
              [](std::string path, int deleteNum) { return C::GetLocalPathWithOutEndCorvane(path, deleteNum); })
      .Property("progressImg", &C::progressImg)
      .Property("progressText", &C::progressText)
      .Property("beganDownloadTimer", &C::beganDownloadTimer)
      .Property("downliadTimeOut", &C::downliadTimeOut)
      .Property("bigMapModel", &C::bigMapModel)
      .Property("systemUIBtnModel", &C::systemUIBtnModel)
      .Property("downloadIndex", &C::downloadIndex)
      .Property("filesTotalProgress", &C::filesTotalProgress)
      .Property("tempVersionByte", &C::tempVersionByte)
      .Property("versionLocalPath", &C::versionLocalPath)
      .Property("versionName", &C::versionName)
      .Property("parentTransform", &C::parentTransform)
      .Property("loaclPos", &C::loaclPos)
      .Method("ClickAndDownLoadActive", &C::ClickAndDownLoadActive)
      .Method("SetDownLoadFailFun", &C::SetDownLoadFailFun)
      .Method("CheckActivePoint", &C::CheckActivePoint)
      .Method("IsQueneHasTheId", &C::IsQueneHasTheId)
      .Method("CheckActiveUpdate",
              [](C& c, std::string url, std::string versionFileName, std::string localPath, std::string manifest,
                 std::string assetName, Action action, std::function<void(int32_t)> withId, bool isAddToRecommend,
                 int32_t systemUIId) {
                // CheckActiveUpdate hands back a routine, which StartRoutine then runs on this
                // updater. The strings are locals of this lambda and end when it returns, so a
                // routine still running after that can rely on nothing but copies of its own. Both
                // callbacks are moved in, since the lambda has no further use for them.
                c.StartRoutine(c.CheckActiveUpdate(url, versionFileName, localPath, manifest, assetName,
                                                   std::move(action), std::move(withId), isAddToRecommend, systemUIId));
              })
      .Method("BegainDownLoadForIndex", &C::BegainDownLoadForIndex)
      .Method("OneThingsHasDownload", &C::OneThingsHasDownload)
      .Method("DownloadLuaAndTable",
              [](C& c, std::string host, std::string assetName, std::string savePath, Action action) {
                // Started on the updater in the same way as CheckActiveUpdate. The completion
                // callback is the one way a script hears of the end, because the lambda returns no
                // value.
                c.StartRoutine(c.DownloadLuaAndTable(host, assetName, savePath, std::move(action)));
              })
      .Method("ShowProgressModelWithParentTransform", &C::ShowProgressModelWithParentTransform)
      .Method("BackToDefalutPos", &C::BackToDefalutPos)
      .Method("StopAllCoroutine", &C::StopAllCoroutine)
      .Method("CreateFile", &C::CreateFile)
      .Method("DeleteFile", &C::DeleteFile)
      .Method("deleteDirs", &C::deleteDirs)
      .Method("DoQuilScripts", &C::DoQuilScripts)
      .Method("Command_NetOpen", &C::Command_NetOpen)
      .Method("Command_RoomReq", &C::Command_RoomReq);
}

}  // namespace bingo
