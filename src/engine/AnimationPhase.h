// Internal: the one animation-phase hook of the tween, audio and animation layers, in their fixed
// order: tweens, audio, animation players, late tweens.
#pragma once

namespace engine {

// Installs the hook on first use; after a runtime reset it also drops the layers' old state without
// running callbacks.
void EnsureAnimationPhase();

}  // namespace engine
