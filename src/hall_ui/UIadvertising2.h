// A reward window after a rewarded video: the tickets and items the server granted, claimed with
// request 271 when the player collects.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace bingo {

class UIadvertising2 : public engine::Behaviour {
 public:
  // Child 0 the ticket row, child 1 the item row; child 1 of each row its amount text.
  engine::Ref<engine::SceneObject> GrayBg;
  engine::Ref<engine::Button> CollectBtn;

  void CollectBtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
