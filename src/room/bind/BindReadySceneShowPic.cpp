// ReadySceneShowPic: the picture counter and the card-details window.
#include "room/ReadySceneShowPic.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindReadySceneShowPic(Bindings& b) {
  using R = ReadySceneShowPic;
  b.Class<R, engine::Behaviour>("ReadySceneShowPic")
      .Property("showBtn", &R::showBtn)
      .Property("numberText", &R::numberText)
      .Method("BtnClick", &R::BtnClick)
      .Method("ShowBtnClick", &R::ShowBtnClick);
}

}  // namespace bingo::bind
