/*
 * Starts one endless tween when the component starts; nothing updates it afterwards, so a later
 * change of the time has no effect on it.
 */
#include "room/LightRotation.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace bingo {

void LightRotation::OnStart() {
  // Written as a negation so that a NaN time is refused too.
  if (!(time > 0)) {
    // An endless loop of empty turns would complete every frame.
    engine::Log::Warning("LightRotation on " + Object().Path() + ": time " + std::to_string(time) +
                         " is not positive; no turn");
    return;
  }
  // With time 5 this is a steady 72 degrees per second; the linear ease avoids a slowdown where
  // turns meet.
  engine::Tweens::RotateLocal(GetTransform(), {0, 0, 360}, time, engine::RotateMode::LocalAxisAdd)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .SetLoops(-1, engine::LoopType::Incremental);
}

void LightRotation::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("LightRotation")) return;
  registry.Register<LightRotation>("LightRotation", "Behaviour").Field("time", &LightRotation::time);
}

}  // namespace bingo
