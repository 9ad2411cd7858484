// A key-driven animator switch of test scenes: the space key held down sets "IsIdle" false.
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include "engine/base/Ref.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/scene/Component.h"

namespace bingo {

class TestTree : public engine::Behaviour {
 public:
  engine::Ref<engine::AnimationPlayer> ani;

  void OnStart() override;
  void OnFrame() override;

  static void Register();
};

}  // namespace bingo

#endif
