#include "engine/AnimationPhase.h"

#include <cstdint>

#include "engine/AnimationPlayer.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

namespace engine {
namespace {

int hookId = 0;
int64_t lastHookFrame = -1;    // the frame count seen by the last phase step
int64_t lastEnsureFrame = -1;  // the frame count seen by the last use

// The runtime's reset restarts the frame count; whatever the layers held belongs to the old world
// (callbacks of old tweens may capture freed objects, so they are dropped unrun).
void ForgetOldWorld() {
  Tweens::ResetForTests();
  Audio::ResetState();
}

void RunAnimationPhase() {
  int64_t frame = Time::FrameCount();
  // Each frame steps once, so a count that does not grow means the runtime was reset.
  if (frame <= lastHookFrame || frame < lastEnsureFrame) ForgetOldWorld();
  lastHookFrame = frame;
  Tweens::StepNormal();
  Audio::Step();
  AnimationPlayer::StepAll();
  Tweens::StepLate();
}

}  // namespace

void EnsureAnimationPhase() {
  int64_t frame = Time::FrameCount();
  if (frame < lastEnsureFrame || frame < lastHookFrame) {
    ForgetOldWorld();
    lastHookFrame = -1;
  }
  lastEnsureFrame = frame;
  // Hooks survive Runtime::Reset, so one installation serves the whole process.
  if (hookId == 0) hookId = Runtime::AddPhaseHook(FramePhase::Animation, "tweens, audio, animation", RunAnimationPhase);
}

}  // namespace engine
