// Three hall buttons whose taps are reported to the attribution analytics; what else a tap does comes
// from the other components of those buttons.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class HallComingClickControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> RankListBtn;
  engine::Ref<engine::Button> RightMidBtn;
  engine::Ref<engine::Button> RightBottomBtn;
  // Kept for the scenes that set it; nothing reads it.
  engine::Ref<engine::Button> TestEditBtn;

  void RankListBtnClick();
  void RightMidBtnClick();
  void RightBottomBtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
