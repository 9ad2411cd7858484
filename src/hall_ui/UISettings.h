// The settings window (template "UISetting"): sound switches kept in the preference store, the two
// log-outs, the close button and the way back to the hall.
#pragma once

#include <string>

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

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
