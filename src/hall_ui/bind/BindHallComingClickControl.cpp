// HallComingClickControl: the three analytics-only buttons.
#include "hall_ui/HallComingClickControl.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindHallComingClickControl(Bindings& b) {
  using C = HallComingClickControl;
  b.Class<C, engine::Behaviour>("HallComingClickControl")
      .Property("RankListBtn", &C::RankListBtn)
      .Property("RightMidBtn", &C::RightMidBtn)
      .Property("RightBottomBtn", &C::RightBottomBtn)
      .Property("TestEditBtn", &C::TestEditBtn)
      .Method("RankListBtnClick", &C::RankListBtnClick)
      .Method("RightMidBtnClick", &C::RightMidBtnClick)
      .Method("RightBottomBtnClick", &C::RightBottomBtnClick);
}

}  // namespace bingo::bind
