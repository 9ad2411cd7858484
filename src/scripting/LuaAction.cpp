#include "scripting/LuaAction.h"

#include "engine/base/Log.h"
#include "network/Player.h"

namespace bingo {

void LuaAction::LuaActions() {
  if (!Player::l_Action) {
    engine::Log::Info("未注册");
    return;
  }
  // A copy: the action may replace itself while it runs.
  auto action = Player::l_Action;
  action();
}

void LuaAction::OnStart() {
  if (Player::isl_ActionStart) LuaActions();
}

void LuaAction::OnFrame() {
  if (Player::isl_ActionUpdate) LuaActions();
}

}  // namespace bingo
