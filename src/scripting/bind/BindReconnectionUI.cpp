// ReconnectionUI: the dialog that takes the player back to the ready room.
#include "network/ReconnectionUI.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindReconnectionUI(Bindings& b) {
  b.Class<ReconnectionUI, engine::Behaviour>("ReconnectionUI").Method("OnClick", &ReconnectionUI::OnClick);
}

}  // namespace bingo::bind
