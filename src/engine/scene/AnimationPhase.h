// The one animation-phase hook shared by the tween, audio and animation modules, which sit above the
// scene module: each registers its own steps here on first use, and the hook runs them in the fixed
// slot order whatever the order of registration.
#pragma once

namespace engine {

enum class AnimationSlot { Tweens, Audio, Players, LateTweens };

// Installs the hook on first use and puts `step` into its slot (a slot keeps its first step).
// `forget` (may be null) drops the module's old state without running callbacks; it is called, with
// every other registered one, after a runtime reset.
void EnsureAnimationPhase(AnimationSlot slot, void (*step)(), void (*forget)());

}  // namespace engine
