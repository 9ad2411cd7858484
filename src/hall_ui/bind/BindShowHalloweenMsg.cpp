// ShowHalloweenMsg: the message banner's objects (messages reach it as event 1026).
#include "hall_ui/ShowHalloweenMsg.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindShowHalloweenMsg(Bindings& b) {
  b.Class<ShowHalloweenMsg, engine::Behaviour>("ShowHalloweenMsg")
      .Property("MsgModel", &ShowHalloweenMsg::MsgModel)
      .Property("ShowText", &ShowHalloweenMsg::ShowText);
}

}  // namespace bingo::bind
