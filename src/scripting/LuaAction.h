// Runs the one action that scripts put into the player state: once when it first becomes active (when
// Player::isl_ActionStart is set) and every frame while Player::isl_ActionUpdate is set.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class LuaAction : public engine::Behaviour {
 public:
  // Runs Player::l_Action, or logs "未注册" when none is set. Scripts and scene buttons call it.
  void LuaActions();

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace bingo
