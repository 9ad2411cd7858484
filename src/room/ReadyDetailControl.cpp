/*
 * Each button plays the click sound and hands both panels to the shared swap, which hides the
 * first and shows the second. The two handlers differ only in the order of the panels. No record
 * is kept of which panel is showing, so each handler relies on its own panel being the visible
 * one.
 */
#include "room/ReadyDetailControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "room/ReadyRoomLinks.h"

namespace bingo {

void ReadyDetailControl::OnStart() {
  // The handlers hold a checked reference instead of the bare pointer, so a click after the
  // component is gone does nothing.
  const engine::Ref<ReadyDetailControl> self(this);
  if (CardChooseDetailBtn) CardChooseDetailBtn->onClick.Add(this, [self] {
    if (self) self->CardChooseDetailBtnClick();
  });
  if (RoomInformationDetailBtn) RoomInformationDetailBtn->onClick.Add(this, [self] {
    if (self) self->RoomInformationDetailBtnClick();
  });
}

void ReadyDetailControl::CardChooseDetailBtnClick() {
  room_links::PlayHallAudio(1, "Click_effect", false);
  room_links::SwapPanels(UICardChoose.Get(), UIRoomInformation.Get());
}

void ReadyDetailControl::RoomInformationDetailBtnClick() {
  room_links::PlayHallAudio(1, "Click_effect", false);
  room_links::SwapPanels(UIRoomInformation.Get(), UICardChoose.Get());
}

// The click methods are registered as operations too, so they can be run by name without the
// buttons.
void ReadyDetailControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ReadyDetailControl")) return;
  registry.Register<ReadyDetailControl>("ReadyDetailControl", "Behaviour")
      .Field("UICardChoose", &ReadyDetailControl::UICardChoose)
      .Field("UIRoomInformation", &ReadyDetailControl::UIRoomInformation)
      .Field("CardChooseDetailBtn", &ReadyDetailControl::CardChooseDetailBtn)
      .Field("RoomInformationDetailBtn", &ReadyDetailControl::RoomInformationDetailBtn)
      .Field("selectCardModel", &ReadyDetailControl::selectCardModel)
      .Operation("CardChooseDetailBtnClick", &ReadyDetailControl::CardChooseDetailBtnClick)
      .Operation("RoomInformationDetailBtnClick", &ReadyDetailControl::RoomInformationDetailBtnClick);
}

}  // namespace bingo
