/*
 * Varies how the pet window is queued and where its pages are attached, leaving the paging and
 * animation to the base class.
 */
#include "room/ReadyShowPetsForTwoChooseOne.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/MidCanvasControl.h"

namespace bingo {

void ReadyShowPetsForTwoChooseOne::QueuePetWindow() {
  if (!MidCanvasControl::Instance) {
    engine::Log::Error("ReadyShowPetsForTwoChooseOne: no pop-up layer; the pets are not shown");
    return;
  }
  engine::Ref<ReadyShowPets> self(this);
  MidCanvasControl::Instance->AddPush(ABName::None, "ShowPet", "", 0, nullptr,
                                      [self] {
                                        if (self) self->ShowPet();
                                      },
                                      false, true, 3, false);
  // The entry is pushed first so that it is already in the queue when the queue moves on.
  MidCanvasControl::Instance->CloseAndShowNext();
}

engine::SceneObject* ReadyShowPetsForTwoChooseOne::PageParent() { return &Object(); }

void ReadyShowPetsForTwoChooseOne::Register() {
  // The base type goes first because the registration below names it as parent; repeated calls
  // return early.
  ReadyShowPets::Register();
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ReadyShowPetsForTwoChooseOne")) return;
  registry.Register<ReadyShowPetsForTwoChooseOne>("ReadyShowPetsForTwoChooseOne", "ReadyShowPets");
}

}  // namespace bingo
