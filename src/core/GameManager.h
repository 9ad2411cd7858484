// The root object: one per run, reached through Instance, kept across scene loads. Its script members
// refer to the scripting layer's objects (the shared environment, the script-byte map, the tick and
// the version query live there), so that scripting never includes this layer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "config/CsvMgr.h"
#include "network/GameManagerStatics.h"
#include "network/Package.h"
#include "resources/ABName.h"
#include "resources/ResourceLinks.h"
#include "scripting/Convert.h"
#include "scripting/ScriptEnv.h"
#include "sdk/SocialSdk.h"

namespace engine {
class AudioClip;
class AudioSource;
class Bundle;
class SceneObject;
class Text;
class Texture;
}  // namespace engine

namespace bingo {

struct BigMapModel;

class GameManager : public engine::Behaviour, public GameManagerStatics {
 public:
  // The shared environment as a field: made on first use, never replaced.
  struct LuaEnvField {
    LuaEnv& operator*() const { return ScriptEnv::Shared(); }
    LuaEnv* operator->() const { return &ScriptEnv::Shared(); }
    operator LuaEnv&() const { return ScriptEnv::Shared(); }
  };

  static inline engine::Ref<GameManager> Instance;
  static inline constexpr LuaEnvField luaEnv{};
  static inline double& lastLuaGCTime = ScriptEnv::lastLuaGCTime;
  static constexpr double LuaGCInterval = ScriptEnv::LuaGCInterval;
  static inline std::map<std::string, ByteArray>& downLuaScriptDict = ScriptEnv::downLuaScriptDict;
  // The guard of Init: true once the script loader has been registered in this run.
  static inline bool& bInit = ScriptEnv::bInit;
  // Start-up has loaded the tables and the common bundles.
  static inline bool hasInitGame = false;
  // The row cache under the root object's name: the same map as CsvMgr::AllCsvDic.
  static inline auto& AllCsvDic = CsvMgr::AllCsvDic;
  // The start-up status line and the resource version, kept by the resource layer so that the
  // downloaders below this one share the same texts.
  static inline std::string& loadShowTips = ResourceLinks::loadShowTips;
  static inline std::string& serverVersionStr = ResourceLinks::serverVersionStr;

  // ---- Round fields of the room and script-visible slots ----
  int32_t readyCounyDownNum = 0;
  std::vector<int32_t> ballArr;
  int32_t gameStatu = 0;
  int32_t lastBingoNum = 0;
  int32_t peopleNum = 0;
  int32_t cardNum = 0;
  int32_t gameHasStartTime = 0;
  DateTime clickGameAndGetRoomTime;
  DateTime RoundSrartWaitTime;
  DateTime GameStartTime;
  DateTime TenBallPassTime;
  DateTime RoundEndTime;
  std::vector<std::map<std::string, std::string>> userListArr;
  // The loaded game-scene bundle.
  std::shared_ptr<engine::Bundle> GameSceneAB;
  bool hasPushGameScene = false;
  bool hasGetDataFor401 = false;
  bool isTestFriendModel = false;

  // Once per run: the component types and script binders of the layers up to this one, the module
  // loader and the digest list.
  static void Init();
  // The component types and script binders of every layer up to this one, so that a scene carrying
  // any of them can be built and every binder reaches a state before its scripts run. Idempotent;
  // Init calls it, and the client's start-up calls it before the first scene.
  static void RegisterLayers();
  // The version of game id's local pack, read with this root object as "QuilHotfix"; "" without one.
  static std::string GetGameVersion(int32_t id);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

  // ---- Start, messages and queries (GameManagerStart.cpp, GameManagerMessages.cpp,
  // GameManagerQueries.cpp) ----

  // The server addresses of "config/Mod_Ip.csv" in the persistent data folder, when it exists.
  void ApplyServerAddressTable();
  // On a phone: usage tracking, then attribution.
  void StartAnalytics();
  // Half a second after the start: the first-run funnel events.
  engine::Routine StartPointRoutine();

  // Handlers of 129, 135, 169 and 213. Each reads its whole body before it changes the player, and
  // ends with the 1004 refresh.
  void UserInfoFromServer(const std::shared_ptr<Package>& pack);
  void BaseInfoUpdate(const std::shared_ptr<Package>& pack);
  void ItemUpdate(const std::shared_ptr<Package>& pack);
  void GetLevelUpMessage(const std::shared_ptr<Package>& pack);

  // Asks the hall server for the player's info (128); the reply 129 comes to UserInfoFromServer.
  void RefreshPlayerInfo();
  // Runs action once after waitTime seconds of scaled time, in a routine of the root object.
  void WaitAndDoSthWithStartCoroutine(float waitTime, std::function<void()> action);
  // Whole seconds left of the first hall entry with that id whose count-down is not exactly 0; 0 when
  // there is none.
  int32_t GetHallEntryModelCountDownTimeWithId(int32_t systemUIId);
  // Levels whose collected pieces reach rows x columns of their map row.
  int32_t GetNumWhichGamePointGetAllPic();
  engine::Routine Close();
  void InitGame();
#if defined(BINGO_DEV_TOOLS)
  // Development: reads the bundle table of the development table server and logs the address of its
  // second row.
  engine::Routine startGame();
#endif

  // ---- Storage paths and files (GameManagerStorage.cpp) ----
  static std::string GetPersistentDataPath(std::string_view path);
  static std::string GetPersistentDataPathWithOutFile(std::string_view path);
  static std::string GetStreamingAssetsPath(std::string_view path);
  static std::string GetPERSISTENT_PATH_DATABASE();
  static std::string GetPlatformName();
  // path must be the persistent data folder or lie inside it, and name stay below it with no link on
  // the way; anything else throws StorageError (logged) and touches nothing.
  void CreateFile(std::string_view path, std::string_view name, std::span<const uint8_t> info, bool deleteOld);
  void DeleteFile(std::string_view path, std::string_view name);
  // Deletes the cached notice pictures "a00<N>.jpg" from N = index upward, up to the first gap.
  void DeleteLocalNextVersionImage(int32_t index);

  // ---- Game-scene loading (GameManagerRound.cpp) ----
  // Joining a running round waits this long before the game scene's bundle is read.
  static constexpr double kLateJoinWait = 1.5;
  // Unloads the previous GameSceneAB (objects taken from it stay), then starts LoadGameScene2.
  void LoadGameScene();
  // Game 1's loader: reads its scene bundle and switches into "Game1" only from the ready room; it
  // never sets hasPushGameScene and clears it when the bundle cannot be read.
  engine::Routine LoadGameScene2();
  // Reads the bundle at localPath below the persistent data folder as a "file://" request. *bundle is
  // null (logged) when the path leaves the folder or the read or the open fails.
  static engine::Routine ReadPersistentBundle(std::string localPath, std::shared_ptr<engine::Bundle>* bundle,
                                              std::string caller);
  // The entry into a game scene, shared by the loaders: the round's rank list and settlement flags
  // start over, the player counts as in the game scene, the click record goes out, and the scene is
  // loaded in the background and waited for.
  static engine::Routine EnterGameScene(std::string sceneName);

  // ---- Pop-up loaders (GameManagerPopUps.cpp) ----
  // Opens the template from the cached bundle under the dimmed background, or reads the bundle from
  // the persistent data folder first.
  void ShowPrefabClick(ABName abName, const std::string& localPath, const std::string& prefabName);
  void ShowPet();
  // Gives the first direct child "IconButton" of the point the controller of the template in the
  // row's icon animation bundle.
  void ShowIconAnimationWithBigMapModel(const std::shared_ptr<BigMapModel>& model, engine::SceneObject* pointObj,
                                        const std::string& IconAniObjName);
  static void HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild();

  // ---- Compensation balance (GameManagerCompensation.cpp) ----
  // Takes the last purchase's cost (Player::currentCompensateNum) off the preference "compensate",
  // never below 0. The scripts call it; the return from a round and the settings window's way back to
  // the hall share it.
  static void ResetUserCompensateNum();

  // ---- Audio channels, UI helpers, diagnostics and the way back to the hall ----
  // (GameManagerAudio.cpp, GameManagerUi.cpp, GameManagerDiagnostics.cpp)

  // The audio sources of the root object's scene object, in their order; read again when empty or
  // when one of them has gone.
  std::vector<engine::Ref<engine::AudioSource>> audio;
  // Copies of clips by bare name, shared by the hall, game and bundle folders; never emptied.
  static inline std::map<std::string, std::shared_ptr<engine::AudioClip>> clipDict;

  void OpenMusic(int32_t index);
  void CloseMusic(int32_t index);
  void StopMusic(int32_t index);
  void PlayHallAudio(int32_t index, const std::string& name, bool isloop);
  void PlayAudio(int32_t index, const std::string& name, bool isloop);
  void PlayAudioFromAssetBundle(int32_t index, const std::string& videoPath, const std::string& videoName,
                                bool isloop);
  void PlayEffect(const std::string& name);
  void PlayEffect(const std::shared_ptr<engine::Bundle>& bundle);
  // The sound switch rule: the preference absent or "1" unmutes, "2" mutes, any other value changes
  // nothing.
  static void ApplyAudioSwitch(engine::AudioSource* source, std::string_view prefKey);
  // The start-up switches: "Music_Off_ON" on 0, "MSound_Off_ON" on 1, "Voice_Off_ON" on 2.
  void ApplySoundSwitches();
  // The channel, or null (and a log line) when there is none.
  engine::AudioSource* Channel(int32_t index);

  // Nothing in the hall; otherwise the pop-up layer is emptied and hidden and "1Main" loaded at once.
  void BackToHall();

  engine::Sequence rank_num_roll(int32_t original, int32_t info, engine::Text* text, const std::string& head,
                                 const std::string& end);
  void rank_num_rollWithMainSeq(engine::Sequence mScoreSequence, int32_t original, int32_t info,
                                engine::Text* text, const std::string& head);
  void ImageGrey(engine::SceneObject* imageGo, bool isGrey);

  // ---- Social login, token refresh and the avatar cache (GameManagerSocial.cpp) ----
  // Every SDK answer and web answer holds the root object weakly and does nothing once it is gone.

  // Run right after the SDK's answer to a successful social login (before the profile answer and the
  // server's answer to the binding); set by the screen that started the login, cleared by its action.
  std::function<void()> TouristFaceBookLoginSuccessCallBack;

  // Binds the current account to a social account: login with "public_profile" and "email".
  void TouristFaceBookLoginClick();
  void AuthCallback(const sdk::LoginResult& result);
  // A profile answer with a string "name" sends the binding 152 for "UserFBId" as read now, then
  // posts 1004 and 1009; any other answer sends nothing.
  void ProfileCallback(const sdk::GraphResult& result);
  // Refreshes the remembered token; its profile answer binds the "UserFBId" read when this is called.
  void RefreshFBAccessToken();
  // The avatar of a social id, from "<id>.png" in the persistent folder or else downloaded and saved
  // there; the picture goes to Player::UserFBIconSp and, while it lives, to userIconObj's image. An id
  // that is not a safe file name is refused.
  void SetUserFBIcon(const std::string& UserFBId, engine::SceneObject* userIconObj);
  // The texture as JPEG (default quality) under the persistent folder, written whole or not at all; a
  // name that leaves the folder, or a failed write, logs a warning and writes nothing.
  void ImageSaveLocal(const engine::Texture& tex, const std::string& pic_fileName);
  static std::string GetLocalImagePath(const std::string& pic_fileName);

  // The engine-log hook: errors and exceptions become a 372 report to the hall server.
  static void HandleMessage(const std::string& logString, const std::string& logStackTrace, engine::LogType type);
  // The report text of one entry, capped at kMaxReportBytes on a character boundary.
  static std::string BuildErrorReport(const std::string& logString, const std::string& logStackTrace);
  // A string of the wire carries a 16-bit byte count.
  static constexpr size_t kMaxReportBytes = 65535;
  // Attaches HandleMessage to the engine log once; Remove detaches it.
  static void InstallErrorReporter();
  static void RemoveErrorReporter();
  static void CurrentDomain_UnhandledException(const std::string& text);
  // Makes CurrentDomain_UnhandledException the terminate handler: the line is logged (and so written
  // to the log file), then the process aborts.
  static void InstallUnhandledExceptionHook();

  // The statics above and those of the UI helpers and file logger back to their initial values.
  static void ResetCoreUiForTests();
  // ResetCoreUiForTests, and the root object's own statics and the activity updater's instance.
  static void ResetForTests();
  // Component types of this layer in the registry (the development tools only with BINGO_DEV_TOOLS).
  static void RegisterCoreComponents();
  // The root layer's standalone components: the growing input field and the bitmap-font importer.
  static void RegisterRootComponents();
  // The start-up's components: the splash, the loader, the plain loading screen, the store button.
  static void RegisterStartupComponents();
  // The start-up's statics (update counters, links, downloader, install observer, limits).
  static void ResetStartupForTests();
  // Points the resource layer's links (retries, the pop-up opener, hall sounds) at the root object.
  static void LinkResources();

  // The built-in template that carries the activity updater.
  static constexpr const char* kActiveProgressModel = "ActiveProgressModel";

 private:
  // Each frame: a new activity updater while there is none.
  void RespawnActivityUpdater();
  // Each frame: the hall's count-downs lose the frame's scaled duration.
  static void CountDownHallTimers(float delta);
  engine::Routine WaitAndDo(float waitTime, std::function<void()> action);
  engine::Routine LoadPrefabRoutine(ABName abName, std::string localPath, std::string prefabName);
  engine::Routine IconAnimationRoutine(std::shared_ptr<BigMapModel> model, engine::Ref<engine::SceneObject> pointObj,
                                       std::string IconAniObjName);
  void OpenPrefab(const std::shared_ptr<engine::Bundle>& ab, const std::string& prefabName);

  static inline int errorReporterId_ = 0;
  // The missing updater template is logged once per run.
  static inline bool loggedMissingUpdater_ = false;
};

}  // namespace bingo
