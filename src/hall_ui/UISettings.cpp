/*
 * Switches music, sound and voice, logs the player in and out, and shows the version and the
 * player id. Each switch keeps its state in three places that its handlers update together: a
 * Player flag, the mute state of its channels, and a stored "1" or "2". OnStart restores the flags
 * from the stored strings, and OnFrame copies them to the ON objects. A login goes through
 * SocialLogin to the root GameManager and comes back through LogOff, which changes the caption
 * that OnLoginButton later reads to choose its action.
 */
#include "hall_ui/UISettings.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

void Click() { hall_links::PlayHallAudio(1, "Click_effect", false); }

// On unless the stored value is exactly "2".
bool SwitchOn(std::string_view key) { return engine::Prefs::GetString(key) != "2"; }

// OnFrame calls this for three objects every frame, so SetActive is reached only when the state
// really differs.
void ShowExactly(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

// The suffix does not name the result: this handler turns the music on. The flag becomes true,
// channel 0 is unmuted and "1" is stored; OnMusicButton_ON does the reverse with "2".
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

// Sound covers two channels, 1 and 3, under one flag and one stored string, so both must be muted
// and unmuted together. The click is requested before this call mutes them.
void UISettings::OnSoundButton_ON() {
  Click();
  engine::Prefs::SetString(PrefsKeys::kMSoundOffOn, "2");
  Player::Sound_Off_ON = false;
  hall_links::SetChannelMuted(1, true);
  hall_links::SetChannelMuted(3, true);
}

// Voice follows the same pattern on channel 2: the _Off handler unmutes it and stores "1", the _ON
// handler mutes it and stores "2".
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

// Unlike FaceBookExitClick, which leaves the window open, this also closes it through OnButton_X.
void UISettings::ForIos_LogOut_BtnClick() {
  Click();
  UiHooks::AccountLogOut(1);
  OnButton_X();
}

void UISettings::OnButton_X() {
  Click();
  engine::Destroy(&Object());
  // getBG is read after Destroy, so this relies on the component staying alive until the handler
  // returns. Without a background kept by OnStart, the queue is not moved on.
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

void UISettings::OnLanguageButton() { Click(); }

void UISettings::OnLoginButton() {
  Click();
  // With no caption object the string is empty and matches neither constant, so the press does
  // nothing beyond the click sound.
  const std::string caption = text_Lg ? text_Lg->GetText() : std::string();
  if (caption == kLoginCaption) {
    SocialLogin();
  } else if (caption == kLogoutCaption) {
    FaceBookExitClick();
    OnButton_X();
  }
}

void UISettings::ForIos_FB_BtnClick() {
  Click();
  SocialLogin();
}

// Shared by OnLoginButton and ForIos_FB_BtnClick, which have already played the click. Without a
// root object it only logs a warning, and the caption stays as it was.
void UISettings::SocialLogin() {
  GameManager* root = GameManager::Instance.Get();
  if (!root) {
    engine::Log::Warning("UISettings: no root object for the social login");
    return;
  }
  root->TouristFaceBookLoginClick();
  // Held weakly: a window closed before the login succeeds only clears the callback.
  engine::Ref<UISettings> self(this);
  // The slot on the root object is emptied on both paths, by LogOff while the window lives and
  // directly otherwise, so the callback serves one login.
  root->TouristFaceBookLoginSuccessCallBack = [self] {
    if (self) {
      self->LogOff();
    } else if (GameManager::Instance) {
      GameManager::Instance->TouristFaceBookLoginSuccessCallBack = nullptr;
    }
  };
}

// Despite the name, nothing is logged off here. Setting the log-out caption is what makes the next
// OnLoginButton press log out instead of in.
void UISettings::LogOff() {
  if (text_Lg) text_Lg->SetText(kLogoutCaption);
  if (GameManager::Instance) GameManager::Instance->TouristFaceBookLoginSuccessCallBack = nullptr;
}

void UISettings::OnMouseButtonSupport() {
  Click();
  // Subject and body go through the encoder because a raw "&" or space in either would break the
  // query part of the mail link.
  engine::Device::OpenUrl("mailto:" + engine::Settings::Current().supportMailAddress + "?subject=" + MyEscapeURL("") +
                          "&body=" + MyEscapeURL(""));
}

void UISettings::OnMouseButtonRatcUs() {
  // Android hands the market scheme to the store app, and the id is the running application's own
  // identifier.
  engine::Device::OpenUrl("market://details?id=" + engine::Device::ApplicationIdentifier());
}

std::string UISettings::MyEscapeURL(const std::string& text) { return engine::PercentEncode(text); }

std::vector<std::string> UISettings::GetVersionInfo(const std::string& path) {
  std::string error;
  // SafeJoin yields no path for a name it refuses; the reason then arrives in error and goes to
  // the log.
  auto file = engine::SafeJoin(engine::Folders::Persistent(), path, &error);
  if (!file) {
    engine::Log::Warning("UISettings.GetVersionInfo: refused \"" + path + "\": " + error);
    return {};
  }
  auto text = engine::ReadFile(*file, nullptr, 1 << 20);
  if (!text || text->empty()) return {};
  // Without a line break find returns npos and substr keeps the whole text. For example,
  // "1.2.3\r\nabc" is cut to "1.2.3\r" here and becomes "1.2.3" below.
  std::string line = text->substr(0, text->find('\n'));
  // The empty test must come first, since back() on an empty string is undefined. A file that
  // starts with a line break therefore returns one empty entry, not an empty list.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return {line};
}

void UISettings::GotoEmail(const std::string&) {}

void UISettings::OnCreate() {
  if (ForIosObj) ForIosObj->SetActive(false);
  if (text_Lg && text_Lg->Object().Parent()) text_Lg->Object().Parent()->SetActive(true);
}

void UISettings::OnStart() {
  // The object is shown in every scene except the hall.
  ShowExactly(showBut, Player::currentScene != PlayerCurrentScene::PlayerAtHallScene);
  auto lines = GetVersionInfo("version.txt");
  // The fallback applies only when GetVersionInfo returns no entry at all; an empty first line is
  // shown as it is.
  version = lines.empty() ? "0.0.0" : lines[0];
  if (text_Version) text_Version->SetText(version);
  if (text_ID) text_ID->SetText(std::to_string(Player::pid));
  if (MidCanvasControl::Instance) getBG = MidCanvasControl::Instance->GetBlackBg();
  // The text must be exactly one of the two constants, because OnLoginButton compares against
  // them.
  if (text_Lg) text_Lg->SetText(Player::isFBLogin ? kLogoutCaption : kLoginCaption);
  // A stored "2" gives false and a stored "1" gives true. Only the flags are set here; the
  // channels' mute state is left as it is.
  Player::Music_Off_ON = SwitchOn(PrefsKeys::kMusicOffOn);
  Player::Sound_Off_ON = SwitchOn(PrefsKeys::kMSoundOffOn);
  Player::Voice_Off_ON = SwitchOn(PrefsKeys::kVoiceOffOn);
  if (ForIos_LogOut_Btn) ForIos_LogOut_Btn->onClick.Add(this, [this] { ForIos_LogOut_BtnClick(); });
}

// Because the flags are polled, the button handlers need not touch the ON objects themselves. The
// matching _Off objects are not switched here.
void UISettings::OnFrame() {
  ShowExactly(SoundButton_ON, Player::Sound_Off_ON);
  ShowExactly(MusicButton_ON, Player::Music_Off_ON);
  ShowExactly(VoiceButton_ON, Player::Voice_Off_ON);
}

void UISettings::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes a repeated call harmless to the registry: the name is already there, so nothing is added
  // twice.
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
      .Operation("OnLobbyButton", &UISettings::OnLobbyButton)
      .Operation("OnLanguageButton", &UISettings::OnLanguageButton)
      .Operation("OnLoginButton", &UISettings::OnLoginButton)
      .Operation("ForIos_FB_BtnClick", &UISettings::ForIos_FB_BtnClick)
      .Operation("LogOff", &UISettings::LogOff)
      .Operation("OnMouseButtonSupport", &UISettings::OnMouseButtonSupport)
      .Operation("OnMouseButtonRatcUs", &UISettings::OnMouseButtonRatcUs);
}

}  // namespace bingo
