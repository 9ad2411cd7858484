// ShowPayOut: the pay-out panel's texts and its redraw.
#include "room/ShowPayOut.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindShowPayOut(Bindings& b) {
  // Both methods are bound by bare address, so adding an overload of either stops this compiling
  // until Sig picks one by its parameter types.
  b.Class<ShowPayOut, engine::Behaviour>("ShowPayOut")
      .Property("coinText", &ShowPayOut::coinText)
      .Property("expText", &ShowPayOut::expText)
      .Property("picText", &ShowPayOut::picText)
      .Property("expOrScoreImage", &ShowPayOut::expOrScoreImage)
      .Method("ShowUI", &ShowPayOut::ShowUI)
      .Method("PayOutChange", &ShowPayOut::PayOutChange);
}

}  // namespace bingo::bind
