// BackToHall: the ready room's back button.
#include "room/BackToHall.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindBackToHall(Bindings& b) {
  b.Class<BackToHall, engine::Behaviour>("BackToHall")
      .Property("backBtn", &BackToHall::backBtn)
      .Method("BtnClick", &BackToHall::BtnClick);
}

}  // namespace bingo::bind
