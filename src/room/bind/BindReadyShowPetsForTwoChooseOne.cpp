// ReadyShowPetsForTwoChooseOne: the pet panel of the two-choice layout; its members are ReadyShowPets'.
#include "room/ReadyShowPetsForTwoChooseOne.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindReadyShowPetsForTwoChooseOne(Bindings& b) {
  BindReadyShowPets(b);
  b.Class<ReadyShowPetsForTwoChooseOne, ReadyShowPets>("ReadyShowPetsForTwoChooseOne");
}

}  // namespace bingo::bind
