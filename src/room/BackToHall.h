// The ready room's back button to the hall.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class BackToHall : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> backBtn;

  void BtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
