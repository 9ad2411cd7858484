// The hall's background button: a tap closes the game list and brings the bottom bar back.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

class TouchBgBtnClick : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> UIBottom;
  engine::Ref<engine::SceneObject> UIBottomGameList;
  int32_t id = 0;

  void OnStart() override;
  void OnClick();
};

}  // namespace bingo
