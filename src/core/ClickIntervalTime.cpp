/*
 * A click disables the button and starts a timer that OnFrame advances until SetIntervalTime is
 * reached, then enables the button again.
 */
#include "core/ClickIntervalTime.h"

#include "engine/ui/Button.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

void ClickIntervalTime::OnStart() {
  auto* button = Object().Get<engine::Button>();
  if (!button) return;
  button->onClick.Add(this, [this, button] {
    button->SetEnabled(false);
    countDownTime = 0;
    startTimer = true;
  });
}

void ClickIntervalTime::OnFrame() {
  if (!startTimer) return;
  countDownTime += static_cast<float>(engine::Time::Delta());
  // Checked once per frame, so the lock ends on the first frame at or past the interval.
  if (countDownTime < SetIntervalTime) return;
  startTimer = false;
  countDownTime = 0;
  if (auto* button = Object().Get<engine::Button>()) button->SetEnabled(true);
}

}  // namespace bingo
