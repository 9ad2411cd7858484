// A level download job, on the root of a progress view (the built-in template "ProgressModel": child 0
// holds the fill image as its child 0 and the percent text as its child 1). It checks the level's
// version file, downloads the level's resource bundle when the server copy is newer, shows the
// progress on its view, guards the download phase with a 600 s time-out, commits the pack, announces
// it with local event 1013 and calls its callbacks. What it fetches is checked against the signed
// digest list and staged; only the commit moves it into the pack.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"
#include "resources/DownLoadManager.h"
#include "resources/MyLoadQuene.h"
#include "scripting/Convert.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace bingo {

struct BigMapModel;
struct SystemUIBtnModel;
class PackStage;

enum class CheckPointType : int32_t {
  CompareVersionCodeFromServer = 0,
  GetAssetFromLocal = 1,
};

class CheckPointManager : public engine::Behaviour {
 public:
  using dlg_downloadProgress = std::function<void(float progress, bool hasDowloadError)>;

  static constexpr float kTimeOut = 600;
  static constexpr double kFailParkDelay = 2;
  static constexpr double kPlainPollSeconds = 0.2;

  CheckPointType checkPointType = CheckPointType::CompareVersionCodeFromServer;
  DownLoadManager::DownLoadEndForManager DownLoadEndForManager;
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Text> progressText;
  bool hasCheckGameAndNeedUpdate = false;
  bool isNeedToJumpToReady = false;
  // Optional observer of every job's progress; set only by scripts.
  static inline dlg_downloadProgress dlg_downloadProgressDetegate;
  bool hasDowloadError = false;
  float totalPregress = 0;
  bool isBeganDownload = false;
  float beganDownloadTimer = kTimeOut;
  float downliadTimeOut = kTimeOut;
  engine::Ref<CheckPointManager> Instance;
  // The pack URL of the job started last.
  static inline std::string assetPath;
  std::function<void()> DownLoadEnd;
  std::function<void()> DownLoadFail;
  std::function<void()> LastOneDownLoadFail;
  std::function<void()> EndWithOutDownLoad;
  static inline bool isNeedUpdate = false;
  bool isJumpScene = false;
  int32_t indexForTasksUI = 0;
  std::shared_ptr<BigMapModel> bigMapModel;
  std::shared_ptr<SystemUIBtnModel> systemUIBtnModel;
  // The download list, shared by every job; cleared by each job that starts downloading.
  static inline std::vector<std::shared_ptr<MyLoadQuene>> loadQuene;
  static inline std::map<std::string, std::string> hotfixList;
  int32_t downloadIndex = 0;
  float filesTotalProgress = 0;
  ByteArray tempVersionByte;
  std::string versionLocalPath;
  std::string versionName = "HotfixMain.lua.txt";
  // Where the view is shown (a level point).
  engine::Ref<engine::SceneObject> parentTransform;
  engine::Vector2 loaclPos{0, 0};
  int32_t gameid = 0;

  // The queue's own hooks on failures the Part leaves unreported: a check that ended without a result
  // or with a fetch error, and a time-out. Set by the queue.
  std::function<void(CheckPointManager*)> checkFailedForManager;
  std::function<void(CheckPointManager*)> timedOutForManager;

  void ClickGamePoint(int32_t gameId, engine::Transform* trans, engine::Vector2 localPos,
                      DownLoadManager::DownLoadEndForManager endForManager);
  void CheckGamePoint(int32_t gameId);
  engine::Routine CheckGameUpdate(std::string url, std::string versionFileName, std::string localPath,
                                  std::string assetMainfiestName, std::string assetName, std::function<void()> action);
  void BegainDownLoadForIndex();
  void OneThingsHasDownload();
  engine::Routine DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                      std::function<void()> action);
  void SetDownLoadFailFun(std::function<void()> fail);
  void ShowProgressModelWithParentTransform();
  void BackToDefalutPos();
  void DestoryObj();
  bool CreateFile(const std::string& path, const std::string& name, const ByteArray& info);
  bool DeleteFile(const std::string& path, const std::string& name);
  void deleteDirs(const std::string& dirs);

  // Script forms.
  void DoQuilScripts(const std::string& url, const std::string& fileName);
  void ClickAndDownLoadActive(int32_t systemUIId, engine::Transform* trans, engine::Vector2 localPos);
  void CheckActivePoint(int32_t systemUIId);
  static std::string GetLocalPathWithOutEndCorvane(const std::string& path);
  void Command_NetOpen(const std::shared_ptr<Package>& pack);
  void Command_RoomReq(const std::shared_ptr<Package>& pack);
  void StopAllCoroutine() {}

  // The progress handler of the job's downloads: p percent of the current item, or an error.
  void Progress(float p, bool error);
  // The view's text (set only when it changes, and posted to the play log) and fill.
  void SetText(const std::string& text);
  void SetFill(float amount);
  // Takes the fill and the text from the view's children while either is unset.
  void TakeWidgets();
  // "level <gameid>", or the label the owner of the view gave it.
  const std::string& Label() const;
  std::string label;

  // The text shown now, for tests and the tree dump.
  std::string Describe() const override;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  void Reset();
  bool Commit();
  std::function<void()> Bound(void (CheckPointManager::*fn)());

  std::shared_ptr<PackStage> stage_;
  // The tenths of the percent shown last (texts are formatted only when they change).
  int64_t shownTenths_ = -1;
  mutable std::string labelCache_;
  mutable int32_t labelFor_ = -1;
  // The level's resource folder when this job's check queued it.
  std::string resFolder_;
};

}  // namespace bingo
