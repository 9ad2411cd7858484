// InputField for scripts: its text and the change and end-of-edit listeners.
#include "engine/ui/InputField.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/EventHandles.h"

namespace bingo {

// Exposes a text field to scripts, with its text going through the getter and setter and its
// limits bound directly to members. Listeners are reached through event handles that EventOf
// builds from the field and one of its events.
void BindInputField(Bindings& b) {
  using engine::InputField;
  // Registers the handle type for events carrying a string, which both listener properties below
  // use.
  BindEventRef<std::string>(b, "InputFieldEvent");
  b.Class<InputField, engine::Component>("InputField")
      .Property("text", [](InputField& f) { return f.GetText(); },
                [](InputField& f, std::string s) { f.SetText(std::move(s)); })
      .Property("characterLimit", &InputField::characterLimit)
      .Property("interactable", &InputField::interactable)
      .ReadOnly("isFocused", [](InputField& f) { return f.IsFocused(); })
      .ReadOnly("onValueChanged", [](InputField& f) { return EventOf(f, f.onValueChanged); })
      .ReadOnly("onEndEdit", [](InputField& f) { return EventOf(f, f.onEndEdit); });
}

}  // namespace bingo
