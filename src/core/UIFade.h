// A canvas group that eases its opacity towards a target each frame and snaps when close.
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Component.h"
#include "engine/base/Ref.h"

namespace bingo {

class UIFade : public engine::Behaviour {
 public:
  float fadeSpeed = 0;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float alpha = 1;

  void OnCreate() override;
  void OnFrame() override;
  void UIShow(float speed);
  void UIHide(float speed);
};

}  // namespace bingo
