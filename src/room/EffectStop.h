// For effect objects whose animation ends by calling effectStop (an event of the clip): the object's
// animation player is switched off and the object stays as the animation left it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/scene/Component.h"

namespace bingo {

class EffectStop : public engine::Behaviour {
 public:
  // The animation player of this object, taken when the component starts.
  engine::Ref<engine::AnimationPlayer> animator;

  void effectStop();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
