// A component of the social screens without fields or behaviour, kept so that templates may carry it.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class FBMgr : public engine::Behaviour {
 public:
  static void Register();
};

}  // namespace bingo
