// ShowBuyPushView: the hall's sales push, which scripts may draw again.
#include "hall_ui/ShowBuyPushView.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindShowBuyPushView(Bindings& b) {
  b.Class<ShowBuyPushView, engine::Behaviour>("ShowBuyPushView").Method("HandlePush", &ShowBuyPushView::HandlePush);
}

}  // namespace bingo::bind
