// Holds a count-down and a system-button row on an object for the scripts; no behaviour of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

namespace bingo {

struct SystemUIBtnModel;

class HallActiveTimeLimit : public engine::Behaviour {
 public:
  int32_t countDownTime = 0;
  std::shared_ptr<SystemUIBtnModel> model;

  static void Register();
};

}  // namespace bingo
