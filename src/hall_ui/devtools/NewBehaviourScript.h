// A clone-and-move test: a copy of the child "Image" moves in 1 s to the place of "Image (1)", inside
// the child "Container".
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include "engine/scene/Component.h"

namespace bingo {

class NewBehaviourScript : public engine::Behaviour {
 public:
  void OnStart() override;

  static void Register();
};

}  // namespace bingo

#endif
