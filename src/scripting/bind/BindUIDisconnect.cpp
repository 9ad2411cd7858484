// UIDisconnect: the disconnect panel, its two presses and its fields.
#include "network/UIDisconnect.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindUIDisconnect(Bindings& b) {
  b.Class<UIDisconnect, engine::Behaviour>("UIDisconnect")
      .Method("OnReconnect", &UIDisconnect::OnReconnect)
      .Method("OnQuit", [](UIDisconnect& panel) { panel.OnQuit(); })
      .Property("quitBtn", &UIDisconnect::quitBtn)
      .Property("recBtn", &UIDisconnect::recBtn)
      .Property("countDownTime", &UIDisconnect::countDownTime)
      .Property("begainRecon", &UIDisconnect::begainRecon);
}

}  // namespace bingo::bind
