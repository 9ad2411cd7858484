// ReadyHalloweenControl: the festival badge and the event's rank list.
#include "room/ReadyHalloweenControl.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindReadyHalloweenControl(Bindings& b) {
  using R = ReadyHalloweenControl;
  // Scripts must pass exactly the number of arguments in the C++ signature: the bridge compares
  // the count before calling, so a C++ default argument on ShowTips, for example, would not apply
  // to a script call.
  b.Class<R, engine::Behaviour>("ReadyHalloweenControl")
      .Property("halloweenBg", &R::halloweenBg)
      .Property("text", &R::text)
      .Property("rankListBtn", &R::rankListBtn)
      .Property("TipsBgObj", &R::TipsBgObj)
      .Property("TipsText", &R::TipsText)
      .Method("ShowLeftHalloweenIcon", &R::ShowLeftHalloweenIcon)
      .Method("ShowRankListBtn", &R::ShowRankListBtn)
      .Method("ShowTips", &R::ShowTips)
      .Method("ShowRankList", &R::ShowRankList);
}

}  // namespace bingo::bind
