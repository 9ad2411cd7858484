// The activity pack updater: one process-wide instance, kept across scene loads; the root object makes
// a new copy of its template whenever there is none. It checks an activity pack's version file, queues
// the pack's bundle when the server copy is newer, downloads the queued packs one at a time with the
// one-attempt downloader, commits each pack as soon as it is whole and reports each finished activity
// by its system button id. All of its state but the progress view's widgets and its timer is shared.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"
#include "resources/CheckPointManager.h"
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

class CheckActiveManager : public engine::Behaviour {
 public:
  using dlg_downloadProgress = std::function<void(float progress, bool hasDowloadError)>;

  static constexpr const char* kTemplate = "ActiveProgressModel";
  static constexpr float kTimeOut = 600;

  static inline CheckPointType checkPointType = CheckPointType::CompareVersionCodeFromServer;
  // The progress view: fill image and percent text, set on the template.
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Text> progressText;
  static inline dlg_downloadProgress dlg_downloadProgressDetegate;
  static inline bool hasDowloadError = false;
  static inline float totalPregress = 0;
  static inline bool isBeganDownload = false;
  float beganDownloadTimer = kTimeOut;
  float downliadTimeOut = kTimeOut;
  static inline engine::Ref<CheckActiveManager> Instance;
  static inline std::string assetPath;
  static inline std::function<void(int32_t)> DownLoadEndWithSysId;
  // When set, called instead of DownLoadEndWithSysId.
  static inline std::function<void()> DownLoadEnd;
  static inline std::function<void()> DownLoadFail;
  static inline std::function<void()> LastOneDownLoadFail;
  static inline bool isNeedUpdate = false;
  static inline bool isJumpScene = false;
  std::shared_ptr<BigMapModel> bigMapModel;
  std::shared_ptr<SystemUIBtnModel> systemUIBtnModel;
  static inline std::vector<std::shared_ptr<MyLoadQuene>> loadQuene;
  static inline std::map<std::string, std::string> hotfixList;
  int32_t downloadIndex = 0;
  float filesTotalProgress = 0;
  ByteArray tempVersionByte;
  std::string versionLocalPath;
  std::string versionName = "HotfixMain.lua.txt";
  engine::Ref<engine::SceneObject> parentTransform;
  engine::Vector2 loaclPos{0, 0};
  // Checks that found a newer pack whose download has not finished.
  static inline int32_t isHaveSthNeedUpdateCount = 0;

  void ClickAndDownLoadActive(int32_t systemUIId, engine::Transform* trans, engine::Vector2 localPos,
                              bool isAddToRecommend, bool clearDownLoadQuene);
  void SetDownLoadFailFun(std::function<void()> fail);
  void CheckActivePoint(int32_t systemUIId, bool isAddToRecommend);
  bool IsQueneHasTheId(int32_t systemUIId, bool isAddToRecommend) const;
  engine::Routine CheckActiveUpdate(std::string url, std::string versionFileName, std::string localPath,
                                    std::string assetMainfiestName, std::string assetName, std::function<void()> action,
                                    std::function<void(int32_t)> actionWithId, bool isAddToRecommend,
                                    int32_t systemUIId);
  void BegainDownLoadForIndex();
  void OneThingsHasDownload();
  engine::Routine DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                      std::function<void()> action);
  void ShowProgressModelWithParentTransform();
  // Parks the view and clears the four callbacks; also called by name 2 s after an error.
  void BackToDefalutPos();
  void StopAllCoroutine();
  static std::string GetLocalPathWithOutEndCorvane(const std::string& path, int deleteNum);
  bool CreateFile(const std::string& path, const std::string& name, const ByteArray& info);
  bool DeleteFile(const std::string& path, const std::string& name);
  void deleteDirs(const std::string& dirs);
  void DoQuilScripts(const std::string& url, const std::string& fileName);
  void Command_NetOpen(const std::shared_ptr<Package>& pack);
  void Command_RoomReq(const std::shared_ptr<Package>& pack);

  std::string Describe() const override;

  // The first live updater becomes Instance; a later copy destroys its own object.
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  void Progress(float p, bool error, int32_t systemUIId, uint64_t run);
  void SetText(const std::string& text);
  void SetFill(float amount);
  void Recommend(int32_t systemUIId);
  void ReportCompletion(const std::function<void()>& action, const std::function<void(int32_t)>& withId,
                        int32_t systemUIId);
  bool LocalPackPresent(const SystemUIBtnModel& row) const;
  std::function<void()> Bound(void (CheckActiveManager::*fn)());

  // The entry download whose error waits for the 2 s park (it leaves the queue then).
  struct FailedEntry {
    uint64_t run = 0;
    int32_t systemUIId = 0;
  };
  static inline std::vector<FailedEntry> failedEntries_;
  static inline uint64_t runs_ = 0;
  static inline uint64_t currentRun_ = 0;
};

}  // namespace bingo
