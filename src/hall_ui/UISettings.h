// The settings window (template "UISetting"): the resource version and the account id, sound
// switches kept in the preference store, the social login and the two log-outs, the support mail and
// the store page, the close button and the way back to the hall.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace bingo {

class UISettings : public engine::Behaviour {
 public:
  bool on_offMusic = true;
  engine::Ref<engine::SceneObject> MusicButton_Off;
  engine::Ref<engine::SceneObject> MusicButton_ON;
  engine::Ref<engine::SceneObject> SoundButton_Off;
  engine::Ref<engine::SceneObject> SoundButton_ON;
  engine::Ref<engine::SceneObject> VoiceButton_Off;
  engine::Ref<engine::SceneObject> VoiceButton_ON;
  engine::Ref<engine::SceneObject> showBut;
  engine::Ref<engine::Text> text_Lg;
  bool isLg = false;
  engine::Ref<engine::Text> text_Version;
  engine::Ref<engine::Text> text_ID;
  engine::Ref<engine::SceneObject> getBG;
  engine::Ref<engine::SceneObject> ForIosObj;
  engine::Ref<engine::Button> ForIos_FB_Btn;
  engine::Ref<engine::Button> ForIos_Apple_Btn;
  engine::Ref<engine::Button> ForIos_LogOut_Btn;
  std::string version;

  void OnMusicButton_Off();
  void OnMusicButton_ON();
  void OnSoundButton_Off();
  void OnSoundButton_ON();
  void OnVoiceButton_Off();
  void OnVoiceButton_ON();
  void FaceBookExitClick();
  void ForIos_LogOut_BtnClick();
  void OnButton_X();
  void OnLobbyButton();
  void OnLanguageButton();
  // The caption decides: "facebook Login" logs in, "facebook Logout" logs out and closes, any other
  // text only clicks.
  void OnLoginButton();
  void ForIos_FB_BtnClick();
  // The social login's success action: the caption turns to "facebook Logout".
  void LogOff();
  void OnMouseButtonSupport();
  void OnMouseButtonRatcUs();

  // Percent-encoded as a URL query value (UTF-8, unreserved characters kept, a space as "%20").
  static std::string MyEscapeURL(const std::string& text);
  // The first line of a file below the persistent data folder (a trailing "\r" dropped); no entry
  // when the file is missing or empty, or the path would leave the folder.
  static std::vector<std::string> GetVersionInfo(const std::string& path);
  static void GotoEmail(const std::string& address);

  static constexpr const char* kLoginCaption = "facebook Login";
  static constexpr const char* kLogoutCaption = "facebook Logout";

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  static void Register();

 private:
  void SocialLogin();
};

}  // namespace bingo
