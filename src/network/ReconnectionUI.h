// A dialog whose one button (its child named "Button") takes the player to the ready room: the
// click destroys the dialog, hands the pop-up queue on when its dimmed background exists, and loads
// the ready room through the script interface.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class ReconnectionUI : public engine::Behaviour {
 public:
  void OnStart() override;
  void OnClick();

  static void Register();
};

}  // namespace bingo
