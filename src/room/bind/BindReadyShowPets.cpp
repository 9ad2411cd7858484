// ReadyShowPets: the ready room's pet panel.
#include "room/ReadyShowPets.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

// BindReadyShowPetsForTwoChooseOne calls this too, so it can run twice on one state. Keep it
// repeatable: the second run sets the same names again.
void BindReadyShowPets(Bindings& b) {
  using P = ReadyShowPets;
  b.Class<P, engine::Behaviour>("ReadyShowPets")
      .Property("ShowPetModel", &P::ShowPetModel)
      .Property("start", &P::start)
      .Property("bg", &P::bg)
      .Property("petModel", &P::petModel)
      .Property("closeBtn", &P::closeBtn)
      .Property("showModelArr", &P::showModelArr)
      .Method("ShowPet", &P::ShowPet)
      .Method("CreateModel", &P::CreateModel)
      .Method("CloseClick", &P::CloseClick);
}

}  // namespace bingo::bind
