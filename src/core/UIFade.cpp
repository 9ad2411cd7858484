/*
 * UIShow and UIHide set a target and switch hit blocking at once, while OnFrame moves the opacity,
 * so a fading group stops blocking hits before it is invisible.
 */
#include "core/UIFade.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

void UIFade::OnCreate() { canvasGroup = Object().Get<engine::CanvasGroup>(); }

void UIFade::OnFrame() {
  auto* group = canvasGroup.Get();
  if (!group || group->alpha == alpha) return;
  // The cap keeps a long frame from overshooting; speed 5 over 0.1 s covers half the remaining
  // distance.
  const float t = std::min(1.0f, fadeSpeed * static_cast<float>(engine::Time::Delta()));
  float next = group->alpha + (alpha - group->alpha) * t;
  if (std::fabs(next - alpha) < 0.05f) next = alpha;
  group->alpha = next;
}

void UIFade::UIShow(float speed) {
  fadeSpeed = speed;
  alpha = 1;
  if (canvasGroup) canvasGroup->blocksHits = true;
}

void UIFade::UIHide(float speed) {
  fadeSpeed = speed;
  alpha = 0;
  if (canvasGroup) canvasGroup->blocksHits = false;
}

}  // namespace bingo
