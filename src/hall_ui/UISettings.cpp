#include "hall_ui/UISettings.h"

#include "core/GameManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

void Click() { hall_links::PlayHallAudio(1, "Click_effect", false); }

}  // namespace

void UISettings::OnMusicButton_Off() {
  Click();
  Player::Music_Off_ON = true;
  hall_links::SetChannelMuted(0, false);
  engine::Prefs::SetString(PrefsKeys::kMusicOffOn, "1");
}

void UISettings::OnMusicButton_ON() {
  Click();
  Player::Music_Off_ON = false;
  hall_links::SetChannelMuted(0, true);
  engine::Prefs::SetString(PrefsKeys::kMusicOffOn, "2");
}

void UISettings::OnSoundButton_Off() {
  // Turning the effects on plays no click.
  engine::Prefs::SetString(PrefsKeys::kMSoundOffOn, "1");
  hall_links::SetChannelMuted(1, false);
  hall_links::SetChannelMuted(3, false);
  Player::Sound_Off_ON = true;
}

void UISettings::OnSoundButton_ON() {
  Click();
  engine::Prefs::SetString(PrefsKeys::kMSoundOffOn, "2");
  Player::Sound_Off_ON = false;
  hall_links::SetChannelMuted(1, true);
  hall_links::SetChannelMuted(3, true);
}

void UISettings::OnVoiceButton_Off() {
  Click();
  engine::Prefs::SetString(PrefsKeys::kVoiceOffOn, "1");
  hall_links::SetChannelMuted(2, false);
  Player::Voice_Off_ON = true;
}

void UISettings::OnVoiceButton_ON() {
  Click();
  engine::Prefs::SetString(PrefsKeys::kVoiceOffOn, "2");
  Player::Voice_Off_ON = false;
  hall_links::SetChannelMuted(2, true);
}

void UISettings::FaceBookExitClick() {
  Click();
  UiHooks::AccountLogOut(0);
}

void UISettings::ForIos_LogOut_BtnClick() {
  Click();
  UiHooks::AccountLogOut(1);
  OnButton_X();
}

void UISettings::OnButton_X() {
  Click();
  engine::Destroy(&Object());
  if (getBG && MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void UISettings::OnLobbyButton() {
  Click();
  // With any other network state the balance stays for the hall's refund.
  if (GameManagerStatics::GameNetStatu == GameNetStatu::NetOk) GameManager::ResetUserCompensateNum();
  hall_links::BackToHall();
  engine::Destroy(&Object());
  if (getBG && MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void UISettings::OnStart() {
  if (MidCanvasControl::Instance) getBG = MidCanvasControl::Instance->GetBlackBg();
}

void UISettings::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("UISettings")) return;
  registry.Register<UISettings>("UISettings", "Behaviour")
      .Field("on_offMusic", &UISettings::on_offMusic)
      .Field("MusicButton_Off", &UISettings::MusicButton_Off)
      .Field("MusicButton_ON", &UISettings::MusicButton_ON)
      .Field("SoundButton_Off", &UISettings::SoundButton_Off)
      .Field("SoundButton_ON", &UISettings::SoundButton_ON)
      .Field("VoiceButton_Off", &UISettings::VoiceButton_Off)
      .Field("VoiceButton_ON", &UISettings::VoiceButton_ON)
      .Field("showBut", &UISettings::showBut)
      .Field("text_Lg", &UISettings::text_Lg)
      .Field("isLg", &UISettings::isLg)
      .Field("text_Version", &UISettings::text_Version)
      .Field("text_ID", &UISettings::text_ID)
      .Field("getBG", &UISettings::getBG)
      .Field("ForIosObj", &UISettings::ForIosObj)
      .Field("ForIos_FB_Btn", &UISettings::ForIos_FB_Btn)
      .Field("ForIos_Apple_Btn", &UISettings::ForIos_Apple_Btn)
      .Field("ForIos_LogOut_Btn", &UISettings::ForIos_LogOut_Btn)
      .Field("version", &UISettings::version)
      .Operation("OnMusicButton_Off", &UISettings::OnMusicButton_Off)
      .Operation("OnMusicButton_ON", &UISettings::OnMusicButton_ON)
      .Operation("OnSoundButton_Off", &UISettings::OnSoundButton_Off)
      .Operation("OnSoundButton_ON", &UISettings::OnSoundButton_ON)
      .Operation("OnVoiceButton_Off", &UISettings::OnVoiceButton_Off)
      .Operation("OnVoiceButton_ON", &UISettings::OnVoiceButton_ON)
      .Operation("FaceBookExitClick", &UISettings::FaceBookExitClick)
      .Operation("ForIos_LogOut_BtnClick", &UISettings::ForIos_LogOut_BtnClick)
      .Operation("OnButton_X", &UISettings::OnButton_X)
      .Operation("OnLobbyButton", &UISettings::OnLobbyButton);
}

}  // namespace bingo
