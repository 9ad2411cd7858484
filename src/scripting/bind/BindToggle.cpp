// Toggle for scripts: isOn and its change listeners.
#include "engine/ui/Toggle.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/EventHandles.h"

namespace bingo {

// Lets scripts read, switch and observe a toggle. Writing isOn goes through SetIsOn, and
// SetIsOnWithoutNotify is offered beside it for a script that sets the state without wanting its
// own listeners called.
void BindToggle(Bindings& b) {
  using engine::Toggle;
  // The bool matches the argument that onValueChanged passes to listeners.
  BindEventRef<bool>(b, "ToggleEvent");
  b.Class<Toggle, engine::Component>("Toggle")
      .Property("isOn", [](Toggle& t) { return t.IsOn(); }, [](Toggle& t, bool on) { t.SetIsOn(on); })
      .Method("SetIsOnWithoutNotify", [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); })
      .Property("interactable", &Toggle::interactable)
      .ReadOnly("onValueChanged", [](Toggle& t) { return EventOf(t, t.onValueChanged); });
}

}  // namespace bingo
