// Button for scripts: click listeners are Lua functions.
#include "engine/ui/Button.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/EventHandles.h"

namespace bingo {

void BindButton(Bindings& b) {
  using engine::Button;
  BindEventRef<>(b, "ButtonClickedEvent");
  b.Class<Button, engine::Component>("Button")
      .ReadOnly("onClick", [](Button& btn) { return EventOf(btn, btn.onClick); })
      .Property("interactable", &Button::interactable);
}

}  // namespace bingo
