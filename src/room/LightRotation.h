// A decoration that turns its object endlessly about its own z axis, one turn per `time` seconds of
// unscaled time, each turn going on from where the last one ended.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class LightRotation : public engine::Behaviour {
 public:
  float time = 5;

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
