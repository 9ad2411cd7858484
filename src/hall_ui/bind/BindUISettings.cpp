// UISettings: the settings window's operations and its statics.
#include "hall_ui/UISettings.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindUISettings(Bindings& b) {
  b.Class<UISettings, engine::Behaviour>("UISettings")
      .Property("getBG", &UISettings::getBG)
      .Property("version", &UISettings::version)
      .Method("OnMusicButton_Off", &UISettings::OnMusicButton_Off)
      .Method("OnMusicButton_ON", &UISettings::OnMusicButton_ON)
      .Method("OnSoundButton_Off", &UISettings::OnSoundButton_Off)
      .Method("OnSoundButton_ON", &UISettings::OnSoundButton_ON)
      .Method("OnVoiceButton_Off", &UISettings::OnVoiceButton_Off)
      .Method("OnVoiceButton_ON", &UISettings::OnVoiceButton_ON)
      .Method("FaceBookExitClick", &UISettings::FaceBookExitClick)
      .Method("ForIos_LogOut_BtnClick", &UISettings::ForIos_LogOut_BtnClick)
      .Method("OnButton_X", &UISettings::OnButton_X)
      .Method("OnLobbyButton", &UISettings::OnLobbyButton)
      .Method("OnLanguageButton", &UISettings::OnLanguageButton)
      .Method("OnLoginButton", &UISettings::OnLoginButton)
      .Method("ForIos_FB_BtnClick", &UISettings::ForIos_FB_BtnClick)
      .Method("LogOff", &UISettings::LogOff)
      .Method("OnMouseButtonSupport", &UISettings::OnMouseButtonSupport)
      .Method("OnMouseButtonRatcUs", &UISettings::OnMouseButtonRatcUs)
      .Static("MyEscapeURL", [](std::string text) { return UISettings::MyEscapeURL(text); })
      .Static("GetVersionInfo", [](std::string path) { return UISettings::GetVersionInfo(path); })
      .Static("GotoEmail", [](std::string address) { UISettings::GotoEmail(address); });
}

}  // namespace bingo::bind
