// The rate-us window (template "EvaluateModel"): rate now ends the asking for good; the two other
// buttons postpone it by a count that grows with the player's level.
#pragma once

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/scene/Component.h"
#include "engine/base/Ref.h"

namespace bingo {

class EvaluateModelControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> leftBtn;
  engine::Ref<engine::Button> midBtn;
  engine::Ref<engine::Button> rightBtn;

  void LeftBtnClick();
  void RightBtnClick();
  void MidBtnClick();
  void HandleCount();
  void HiddenSelf();

  // The postpone count for a level.
  static int32_t PostponeCount(int32_t level);

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
