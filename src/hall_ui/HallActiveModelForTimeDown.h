// Holds a system-button row on an object for the scripts; no behaviour of its own.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace bingo {

struct SystemUIBtnModel;

class HallActiveModelForTimeDown : public engine::Behaviour {
 public:
  std::shared_ptr<SystemUIBtnModel> model;

  static void Register();
};

}  // namespace bingo
