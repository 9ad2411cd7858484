// ReadyDetailControl: the switch between the card panel and the room-information panel.
#include "room/ReadyDetailControl.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindReadyDetailControl(Bindings& b) {
  using C = ReadyDetailControl;
  // A script's assignment to one of these fields is a plain write to the C++ member and runs no
  // other code of the class. Setting selectCardModel therefore does not call either click method;
  // a script must do that itself.
  b.Class<C, engine::Behaviour>("ReadyDetailControl")
      .Property("UICardChoose", &C::UICardChoose)
      .Property("UIRoomInformation", &C::UIRoomInformation)
      .Property("CardChooseDetailBtn", &C::CardChooseDetailBtn)
      .Property("RoomInformationDetailBtn", &C::RoomInformationDetailBtn)
      .Property("selectCardModel", &C::selectCardModel)
      .Method("CardChooseDetailBtnClick", &C::CardChooseDetailBtnClick)
      .Method("RoomInformationDetailBtnClick", &C::RoomInformationDetailBtnClick);
}

}  // namespace bingo::bind
