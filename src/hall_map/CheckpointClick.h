// One level point of the hall map, on every copy of the template "GamePointModel". The builder fills
// the row, the ids and the names; the point then sets up its tap area, the icon and join gate of an
// event point and the picture badges, shrinks and sinks near the edges of the visible map, and hands
// a tap on an open level to the download queue with three callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"
#include "engine/scene/Routine.h"
#include "resources/MyLoadQuene.h"
#include "resources/QuilHotfix.h"
#include "scripting/Convert.h"

namespace bingo {

class CheckpointClick : public engine::Behaviour {
 public:
  // The edge effect's visible map width, in the map's units.
  static constexpr float kVisibleMapWidth = 900;
  // Over this many units at either edge a point shrinks to nothing.
  static constexpr float kEdgeBand = 120;

  engine::Ref<engine::SceneObject> comingSoonImg;
  engine::Ref<engine::Button> iconBtn;
  engine::Ref<engine::Button> clickBtn;
  engine::Ref<engine::SceneObject> progressModel;
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Button> downLoadBtn;
  engine::Ref<engine::SceneObject> RightTopProgressModel;
  engine::Ref<engine::Text> RightTopProgressText;
  engine::Ref<engine::SceneObject> RightBottomProgressModel;
  engine::Ref<engine::Text> RightBottomProgressText;
  engine::Ref<engine::SceneObject> finishProgressObj;
  engine::Ref<engine::SceneObject> bottomPicHolidayObj;
  engine::Ref<engine::Text> bottomPicHolidayProgressText;
  engine::Ref<engine::ScrollPanel> parentScrollRect;
  std::shared_ptr<bingo::BigMapModel> BigMapModel;
  int32_t gameId = 0;
  std::string RootAssetName;
  std::string SceneAssetName;
  std::string SceneName;
  bool isNeedUpdate = false;
  bool isBeganDownload = false;
  float beganDownloadTimer = 0;
  float downliadTimeOut = 60;
  std::map<std::string, std::string> hotfixList;
  std::map<std::string, std::string> assetBundleList;
  std::vector<MyLoadQuene> loadQuene;
  int32_t hotfixLenght = 0;
  std::string assetPath;
  bool theLevelAllowToJoinGame = true;
  bool halloweenProgressAllowJoinGame = true;
  engine::Vector3 localDefPos;
  std::string gameHost;
  int32_t gamePort = 0;
  int32_t HalloweenProgerss = 0;
  int32_t downloadIndex = 0;
  float filesTotalProgress = 0;
  float showProgress = 0;
  ByteArray tempVersionByte;
  std::string versionLocalPath;
  std::string versionName = "HotfixMain.lua.txt";
  bool HiddenRightTopPictureProgress = false;
  engine::Ref<QuilHotfix> quilHotfix;
  std::string gameName;
  std::string downloadUrl;
  std::string RootAssetsName;
  std::string sceneName;

  void AddIcon();
  void BtnClick();
  void downLoadBtnClick();
  void DownLoadEnd();
  void EndWithOutDownLoad();
  void DownLoadFail();
  void ShowComingSoonState();
  // Walks up to the root; the topmost ancestor named "BgScrollView" gives parentScrollRect.
  engine::Transform* FindUpParent(engine::Transform* transform);
  void GetHalloweenProgress(const std::shared_ptr<Package>& pack);
  void CheckGameResHasDownload() {}
  void Command_Room(const std::shared_ptr<Package>&) {}

  // Handlers of 1013 and 1005.
  void RefreshHallMapIsDownload(const std::shared_ptr<Package>& pack);
  void RefreshHallMapPicProgress(const std::shared_ptr<Package>& pack);

  // The three callbacks a tap hands to the download queue. Each holds the point weakly: once the point
  // is gone it does nothing.
  struct QueueCallbacks {
    std::function<void()> DownLoadEnd;
    std::function<void()> DownLoadFail;
    std::function<void()> EndWithOutDownLoad;
  };
  QueueCallbacks MakeQueueCallbacks();

  // The point's own update path, reached only by scripts (CheckpointClickUpdate.cpp): a version check
  // and pack download on the point, the level's script list, its scene from the local bundle and the
  // per-game script set of the QuilHotfix on the point's object.
  void ClickTheGameAndDownload(std::string downloadUrl, std::string RootAssetsName, std::string sceneName);
  void InitGame(std::string downloadUrl);
  void InitData() {}
  engine::Routine CheckGameUpdate(std::string url, std::string versionFileName, std::string localPath,
                                  std::string assetMainfiestName, std::string assetName, std::function<void()> action);
  void DoQuilScripts(const std::string& url, const std::string& fileName);
  void BegainDownLoadForIndex();
  engine::Routine DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                      std::function<void()> action);
  void OneThingsHasDownload();
  engine::Routine LoadHotfixLua(std::string url);
  engine::Routine LoadScene();
  bool CreateFile(const std::string& path, const std::string& name, const ByteArray& info);
  bool DeleteFile(const std::string& path, const std::string& name);
  void deleteDirs(const std::string& dirs);
  static std::string GetFileMD5Hash(const std::string& filePath);

  // "point <gameId>" with " locked", " soon" and " closed" marks.
  std::string Describe() const override;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void SetUp();
  void EdgeEffect();
  void DrawBadges();
  // "Game/Game<id>/Game<id>Scene/<SceneAssetName>".
  std::string SceneBundlePath() const;

  bool handlersAdded_ = false;

  // The update path's own state (CheckpointClickUpdate.cpp).
  struct UpdateState;
  std::shared_ptr<UpdateState> update_;
  UpdateState& Update();
  void UpdateProgress(float p, bool error);
};

}  // namespace bingo
