#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

std::string Button::Describe() const { return interactable && Enabled() ? "[Button]" : "[Button] off"; }

void Button::Register() {
  ComponentRegistry::Instance()
      .Register<Button>("Button", "Component")
      .Field("interactable", &Button::interactable)
      .Operation("Press", &Button::Press);
}

}  // namespace engine
