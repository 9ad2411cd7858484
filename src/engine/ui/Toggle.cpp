/*
 * Keeps the on state and the check graphic in step. User input arrives through Flip, which tests
 * whether the toggle may be operated; code and scripts call the setters, which skip that test.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Toggle::Show() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  Show();
}

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  // State and graphic change before the event, so listeners see the new state.
  Show();
  onValueChanged.Invoke(on_);
}

void Toggle::Flip() {
  if (interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object())) SetIsOn(!on_);
}

void Toggle::Register() {
  ComponentRegistry::Instance()
      .Register<Toggle>("Toggle", "Component")
      .Field("graphic", &Toggle::graphic)
      .Field("interactable", &Toggle::interactable)
      .Property<bool>("isOn", [](const Toggle& t) { return t.IsOn(); }, [](Toggle& t, bool on) { t.SetIsOn(on); });
}

}  // namespace engine
