// The pet panel of the two-choice ready-room layout: the same panel, except that its window keeps the
// background as it is before showing and hands the queue on at once, and its pages stay under the
// panel's own object.
#pragma once

#include "room/ReadyShowPets.h"

namespace bingo {

class ReadyShowPetsForTwoChooseOne : public ReadyShowPets {
 public:
  static void Register();

 protected:
  void QueuePetWindow() override;
  engine::SceneObject* PageParent() override;
};

}  // namespace bingo
