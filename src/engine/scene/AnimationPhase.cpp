#include "engine/scene/AnimationPhase.h"

#include <array>
#include <cstdint>

#include "engine/scene/Runtime.h"

namespace engine {
namespace {

constexpr int kSlots = static_cast<int>(AnimationSlot::LateTweens) + 1;

struct SlotEntry {
  void (*step)() = nullptr;
  void (*forget)() = nullptr;
};

std::array<SlotEntry, kSlots> slots;
int hookId = 0;
int64_t lastHookFrame = -1;    // the frame count seen by the last phase step
int64_t lastEnsureFrame = -1;  // the frame count seen by the last use

// The runtime's reset restarts the frame count; whatever the modules held belongs to the old world
// (callbacks of old tweens may capture freed objects, so they are dropped unrun).
void ForgetOldWorld() {
  for (int i = 0; i < kSlots; ++i) {
    auto forget = slots[i].forget;
    if (!forget) continue;
    bool seen = false;  // a module registered in two slots forgets once
    for (int j = 0; j < i; ++j) seen = seen || slots[j].forget == forget;
    if (!seen) forget();
  }
}

void RunAnimationPhase() {
  int64_t frame = Time::FrameCount();
  // Each frame steps once, so a count that does not grow means the runtime was reset.
  if (frame <= lastHookFrame || frame < lastEnsureFrame) ForgetOldWorld();
  lastHookFrame = frame;
  for (const SlotEntry& s : slots)
    if (s.step) s.step();
}

}  // namespace

void EnsureAnimationPhase(AnimationSlot slot, void (*step)(), void (*forget)()) {
  SlotEntry& entry = slots[static_cast<int>(slot)];
  if (!entry.step) entry = {step, forget};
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
