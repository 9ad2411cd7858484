// The settlement panel's close button: back to the hall at once. The settlement screen itself
// belongs to the game scripts.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class JieSuan : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> closeBtn;

  void BtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
