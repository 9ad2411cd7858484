// The base of the hall's input managers, and the touch record they keep.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace bingo {

class Manager : public engine::Behaviour {
 public:
  virtual void Init() {}
};

struct TouchData {
  bool isTouch = false;
  int32_t touchId = -1;
};

}  // namespace bingo
