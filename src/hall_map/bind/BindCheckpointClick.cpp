// CheckpointClick: one level point of the hall map.
#include "hall_map/CheckpointClick.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// Shares its script class name with BindCheckpointClickUpdate, which binds the download and update
// calls of the same type. The two are registered under separate keys in AddHallMapBinders, so a
// change to the C++ type, the base class or the script name has to be made in both.
void BindCheckpointClick(Bindings& b) {
  using C = CheckpointClick;
  // Script names repeat the C++ member names letter by letter, including spellings such as
  // downliadTimeOut, hotfixLenght and HalloweenProgerss. Renaming a string here breaks each script
  // that uses it, while renaming only the member does not. Some names differ by very little and
  // reach different members: SceneName and sceneName by case alone, RootAssetName and
  // RootAssetsName by one letter. The Property entries take member pointers, so scripts can write
  // them as well as read them; parentScrollRect goes through a getter and can only be read, as a
  // generic Component handle.
  b.Class<C, engine::Behaviour>("CheckpointClick")
      .Property("comingSoonImg", &C::comingSoonImg)
      .Property("iconBtn", &C::iconBtn)
      .Property("clickBtn", &C::clickBtn)
      .Property("progressModel", &C::progressModel)
      .Property("progressImg", &C::progressImg)
      .Property("progressText", &C::progressText)
      .Property("downLoadBtn", &C::downLoadBtn)
      .Property("RightTopProgressModel", &C::RightTopProgressModel)
      .Property("RightTopProgressText", &C::RightTopProgressText)
      .Property("RightBottomProgressModel", &C::RightBottomProgressModel)
      .Property("RightBottomProgressText", &C::RightBottomProgressText)
      .Property("finishProgressObj", &C::finishProgressObj)
      .Property("bottomPicHolidayObj", &C::bottomPicHolidayObj)
      .Property("bottomPicHolidayProgressText", &C::bottomPicHolidayProgressText)
      .Property("BigMapModel", &C::BigMapModel)
      .Property("gameId", &C::gameId)
      .Property("RootAssetName", &C::RootAssetName)
      .Property("SceneAssetName", &C::SceneAssetName)
      .Property("SceneName", &C::SceneName)
      .Property("isNeedUpdate", &C::isNeedUpdate)
      .Property("isBeganDownload", &C::isBeganDownload)
      .Property("beganDownloadTimer", &C::beganDownloadTimer)
      .Property("downliadTimeOut", &C::downliadTimeOut)
      .Property("hotfixList", &C::hotfixList)
      .Property("assetBundleList", &C::assetBundleList)
      .Property("hotfixLenght", &C::hotfixLenght)
      .Property("assetPath", &C::assetPath)
      .Property("theLevelAllowToJoinGame", &C::theLevelAllowToJoinGame)
      .Property("halloweenProgressAllowJoinGame", &C::halloweenProgressAllowJoinGame)
      .Property("localDefPos", &C::localDefPos)
      .Property("gameHost", &C::gameHost)
      .Property("gamePort", &C::gamePort)
      .Property("HalloweenProgerss", &C::HalloweenProgerss)
      .Property("downloadIndex", &C::downloadIndex)
      .Property("filesTotalProgress", &C::filesTotalProgress)
      .Property("showProgress", &C::showProgress)
      .Property("tempVersionByte", &C::tempVersionByte)
      .Property("versionLocalPath", &C::versionLocalPath)
      .Property("versionName", &C::versionName)
      .Property("HiddenRightTopPictureProgress", &C::HiddenRightTopPictureProgress)
      .Property("gameName", &C::gameName)
      .Property("downloadUrl", &C::downloadUrl)
      .Property("RootAssetsName", &C::RootAssetsName)
      .Property("sceneName", &C::sceneName)
      .ReadOnly("parentScrollRect", [](C& c) { return engine::Ref<engine::Component>(c.parentScrollRect.Get()); })
      .Method("AddIcon", &C::AddIcon)
      .Method("BtnClick", &C::BtnClick)
      .Method("downLoadBtnClick", &C::downLoadBtnClick)
      .Method("DownLoadEnd", &C::DownLoadEnd)
      .Method("EndWithOutDownLoad", &C::EndWithOutDownLoad)
      .Method("DownLoadFail", &C::DownLoadFail)
      .Method("ShowComingSoonState", &C::ShowComingSoonState)
      .Method("FindUpParent", [](C& c, engine::Transform* t) { return c.FindUpParent(t); })
      .Method("GetHalloweenProgress", &C::GetHalloweenProgress)
      .Method("CheckGameResHasDownload", &C::CheckGameResHasDownload)
      .Method("Command_Room", &C::Command_Room);
}

}  // namespace bingo::bind
