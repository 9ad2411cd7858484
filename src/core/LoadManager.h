// The loader of the loading scene "0Loading": from a 1 s wait through the first-run unpack, the
// version check, the start-up update and the table step to the hand-over to the login panel, with
// the progress bar, the percentage, the loading dots and the tips.
//
// Every file of an update or an unpack goes through one StagedInstall: nothing reaches the persistent
// data folder until the whole set has arrived and been checked against the signed digest list of its
// version, and a failure leaves the installed version as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "resources/MyLoadQuene.h"
#include "resources/StagedInstall.h"
#include "scripting/Convert.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace bingo {

class LoadManager : public engine::Behaviour {
 public:
  // ---- Screen (set in the scene) ----
  engine::Ref<engine::Image> loadImg;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Text> statuText;
  engine::Ref<engine::Text> filePrecentText;
  engine::Ref<engine::SceneObject> starImageObj;
  engine::Ref<engine::SceneObject> LoadUI;
  engine::Ref<engine::SceneObject> LoginUI;
  float posYScale = -0.6572687f;

  // ---- The road ----
  float targetPorgressPrecent = 0;
  bool bNeedUpdate = false;
  bool hasPushScene = false;
  bool canStartTimer = false;
  float loadTime = 0;
  bool isEndLoad = false;
  bool hasBeganDownLoad = false;
  std::vector<std::string> tipsArr;
  int32_t tipIndex = 0;
  std::vector<std::string> loadingArr;
  int32_t loadStrIndex = 0;
  float loadStrTime = 0;
  // A version check waits for the server: the 10 s re-check starts no second one.
  bool checkInFlight = false;
  // The store window of a big update is open: the road stops there.
  bool halted = false;

  // ---- The update queue ----
  std::vector<std::shared_ptr<MyLoadQuene>> loadQuene;
  int32_t downloadIndex = 0;

  // ---- The table step ----
  int32_t InitCsvTableIndex = 0;
  int32_t csvTableCount = 0;
  int32_t loadABIndex = 0;

  static constexpr float kRecheckSeconds = 10;
  static constexpr const char* kNoticeScript = "LuaScript/ui/HallControl/HallNoticControl";
  static constexpr const char* kPopUpScript = "LuaScript/ui/HallControl/AddOnePushWhenCloseShop";
  static constexpr const char* kTableScript = "LuaScript/common/LuaCsv/LoadCsvControl";
  static constexpr const char* kSceneScript = "LuaScript/ui/SceneCanvasControl/SceneCanvasControlOfLoad";
  static const std::vector<std::string>& CommonBundles();
  static const std::vector<std::string>& LoadingTips();

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  // ---- Start, tips and the version check (LoadManager.cpp) ----
  engine::Routine StartInit();
  void HandleTips();
  engine::Routine ShowTips2();
  engine::Routine CheckVersion();
  // The three tests in order: no local version file, "init" not "true", the shipped copy newer.
  static bool NeedsUnpack();
  // The bar's percentage with the current dots, and the star riding the fill.
  void DrawBar();

  // ---- The first-run unpack (LoadManagerUnpack.cpp) ----
  engine::Routine LoadZip();

  // ---- The update (LoadManagerUpdate.cpp) ----
  void Step1();
  engine::Routine CheckAllVersionTable();
  void BegainDownload();
  void BegainDownLoadABForIndex();
  engine::Routine DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                      std::function<void()> action);
  engine::Routine LoadLuaScriptZip(std::string bytes, std::function<void()> action);
  void OneThingsHasDownload();
  // Every "/"-separated segment but the last; "" for a path without "/".
  static std::string GetSavePath(const std::string& path);
  // The per-folder check by file digest that the scripts call: queues the folder's bundle when the
  // fetched version file differs from the local one. A failed request or an empty body changes
  // nothing and counts as unchanged.
  engine::Routine CheckUpdate(std::string url, std::string versionFileName, std::string localPath,
                              std::string assetMainfiestName, std::string assetName, std::function<void()> action);

  // ---- The table step (LoadManagerTables.cpp) ----
  void InitCsvTables();
  engine::Routine InitLoadAB();
  engine::Routine LoadAB(std::string abPath);
  engine::Routine NetFailShowMessage();

  // ---- File operations (LoadManagerFiles.cpp); they use no loader state. ----
  // Writes info as path/name whole (folders created); throws StorageError.
  static void CreateFile(const std::string& path, const std::string& name, std::string_view info);
  static void CreateFile(const std::string& path, const std::string& name, std::span<const uint8_t> info);
  // A missing file is no error.
  static void DeleteFile(const std::string& path, const std::string& name);
  // Deletes the folder with everything in it, each file and folder logged; nothing when it is missing.
  static void deleteDirs(const std::string& dirs);
  static std::string GetFileMD5Hash(const std::string& filePath);
  // Writes the archive at dest_path, extracts it into the target folder (whole or not at all) and
  // deletes it again. Throws StorageError when the archive is refused.
  static bool LoadStringAssets(const std::string& persistentDataPath, const std::string& dest_path,
                               std::string_view bytes);
  // The same into a staged install, from the bytes in memory: the files go below the staging subfolder;
  // name labels the archive in messages.
  static bool LoadStringAssets(StagedInstall& install, std::string_view subfolder, const std::string& name,
                               std::string_view bytes, std::string* why);

  static void Register();
  static void ResetForTests();

 private:
  // Sends the funnel event while the installation has had no login ("HasGetForTab" not 1).
  static void Funnel(const std::string& event);
  void SetStatus(const std::string& text);
  void PlaceLoadUI();
  // The update has failed: the status line, the queue stopped, the staged files dropped.
  void FailUpdate(const std::string& why);
  // The relative folder below the persistent data folder that a queue entry saves into.
  static std::string RelativeFolder(const std::string& saveLocalPath);
  // The end of the update: commit, trust reload, then the tables or the connect.
  void FinishUpdate();
  void AfterVersionCheck();
  void ConnectHall();

  // Whether "init" is "true", as the bar's pace wants it each frame.
  bool InitIsSet();

  std::shared_ptr<StagedInstall> install_;
  bool updateFailed_ = false;
  // FileName -> Version of the local resource list, read by Step1.
  std::map<std::string, std::string> localVersions_;
  std::uint64_t initGeneration_ = UINT64_MAX;
  bool initSet_ = false;
};

}  // namespace bingo
