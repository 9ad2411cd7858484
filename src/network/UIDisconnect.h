// The disconnect panel held by the top overlay. Its buttons, the reconnect guard and the handler of
// the reconnect event come with the hall connection's upkeep; here it carries its fields so that
// templates and the overlay can hold it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "network/UiHooks.h"

namespace bingo {

class UIDisconnect : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> quitBtn;
  engine::Ref<engine::SceneObject> recBtn;
  float countDownTime = 0;
  bool begainRecon = false;

  static void Register();
};

}  // namespace bingo
