// The settings button of the hall and the other screens: a tap queues the settings window
// ("UISetting") on the pop-up queue, except for a brand-new player outside the hall.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class ShowSetting : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "UISetting";

  void BtnClick();
  // The queued action; the gate is asked again, as the player may have left the hall meanwhile.
  void ShowSettingView();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
