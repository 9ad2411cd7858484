// A button that locks itself for SetIntervalTime seconds after each accepted click.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class ClickIntervalTime : public engine::Behaviour {
 public:
  float SetIntervalTime = 1.0f;
  float countDownTime = 0;
  bool startTimer = false;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace bingo
