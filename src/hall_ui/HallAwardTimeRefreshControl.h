// Watches the free-bonus count-down each frame and asks the activity column for one swap of the two
// free-bonus buttons per change of its state.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class HallAwardTimeRefreshControl : public engine::Behaviour {
 public:
  // Whether the count-down was running at the last look.
  bool isShowTimeTextAndHiddenFirstObj = false;

  void OnFrame() override;

  static void Register();
};

}  // namespace bingo
