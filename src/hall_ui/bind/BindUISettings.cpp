// UISettings: the settings window's operations.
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
      .Method("OnLobbyButton", &UISettings::OnLobbyButton);
}

}  // namespace bingo::bind
