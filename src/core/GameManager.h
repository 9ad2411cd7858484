// The root object: one per run, reached through Instance, kept across scene loads. Its script members
// refer to the scripting layer's objects (the shared environment, the script-byte map, the tick and
// the version query live there), so that scripting never includes this layer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "network/GameManagerStatics.h"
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
  // Component types of this layer in the registry (the development tools only with BINGO_DEV_TOOLS).
  static void RegisterCoreComponents();

 private:
  static inline int errorReporterId_ = 0;
};

}  // namespace bingo
