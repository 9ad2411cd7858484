// Closes the pop-up window it sits on, so that a window template needs no script to close: Close for a
// window of the pop-up queue (the next queued window follows), CloseDirect for a window placed
// directly under the queue's dimmed background (the background hides when no other window is on it).
// A close button set in closeBtn is bound to Close when the component starts.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class PopUpWindowClose : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> closeBtn;

  void Close();
  void CloseDirect();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
