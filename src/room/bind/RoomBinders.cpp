#include "room/bind/RoomBinders.h"

#include <mutex>

#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void AddRoomBinders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The room's handles derive from the engine's component classes.
    RegisterEngineBindings();
    Bindings::Add("CountDownToBegain", &BindCountDownToBegain);
    Bindings::Add("CardChooseClick", &BindCardChooseClick);
    Bindings::Add("ShowPayOut", &BindShowPayOut);
    Bindings::Add("ReadyDetailControl", &BindReadyDetailControl);
    Bindings::Add("ShowReadyUserInfo", &BindShowReadyUserInfo);
  });
}

}  // namespace bingo::bind
