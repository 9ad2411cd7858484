/*
 * Switches off the object's own animation player on request, looking it up once at start.
 */
#include "room/EffectStop.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

void EffectStop::OnStart() { animator = Object().Get<engine::AnimationPlayer>(); }

void EffectStop::effectStop() {
  // Without a player the call does nothing.
  if (animator) animator->SetEnabled(false);
}

void EffectStop::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call leaves the first registration in place.
  if (registry.Find("EffectStop")) return;
  registry.Register<EffectStop>("EffectStop", "Behaviour")
      .Field("animator", &EffectStop::animator)
      .Operation("effectStop", &EffectStop::effectStop);
}

}  // namespace bingo
