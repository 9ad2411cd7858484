/*
 * Decides whether a button can be used and runs what a click should do. Press checks the state,
 * runs the calls in onClickCalls, then invokes onClick. CheckLoadedCalls is registered as the load
 * check and drops calls that could not run, so that RunClickCalls meets only operations without
 * arguments in a loaded list.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }

void Button::Press() {
  if (!IsInteractable()) return;
  RunClickCalls();
  onClick.Invoke();
}

void Button::RunClickCalls() {
  if (onClickCalls.empty()) return;
  // A call may change the list (or destroy this button): the click runs the calls it started with.
  const std::vector<ButtonCall> calls = onClickCalls;
  for (const ButtonCall& call : calls) {
    Component* target = call.target.Get();
    // Tested just before each call, since an earlier call may have destroyed this target.
    if (!target || target->IsMarkedForDestroy()) continue;
    target->InvokeNamed(call.operation);
  }
}

void Button::CheckLoadedCalls(Button& button, const std::string& where) {
  auto& registry = ComponentRegistry::Instance();
  std::vector<ButtonCall> kept;
  kept.reserve(button.onClickCalls.size());
  // i counts the list as loaded, so the index in a warning still fits the data after earlier calls
  // were dropped.
  for (size_t i = 0; i < button.onClickCalls.size(); ++i) {
    ButtonCall& call = button.onClickCalls[i];
    // An unresolved reference was logged where it was read; the call goes without a second line.
    Component* target = call.target.Get();
    if (!target) continue;
    // typeid on the object gives its real class, not Component, so the lookup starts from the
    // derived type.
    const ClassInfo* info = registry.FindByType(typeid(*target));
    const OperationInfo* op = info ? registry.FindOperation(*info, call.operation) : nullptr;
    if (!op || op->arg != OpArg::None) {
      Log::Warning(where + ": onClickCalls[" + std::to_string(i) + "]: " + (info ? info->name : target->TypeName()) +
                   " has no operation \"" + call.operation + "\" without arguments; the call is dropped");
      continue;
    }
    kept.push_back(std::move(call));
  }
  button.onClickCalls = std::move(kept);
}

std::string Button::Describe() const { return interactable && Enabled() ? "[Button]" : "[Button] off"; }

// Press is itself an operation without arguments, so one button's call can press another.
void Button::Register() {
  auto& registry = ComponentRegistry::Instance();
  registry.RegisterRecord<ButtonCall>("ButtonCall")
      .Field("target", &ButtonCall::target)
      .Field("operation", &ButtonCall::operation);
  registry.Register<Button>("Button", "Component")
      .Field("interactable", &Button::interactable)
      .Field("onClickCalls", &Button::onClickCalls)
      .Operation("Press", &Button::Press)
      .CheckLoaded(&Button::CheckLoadedCalls);
}

}  // namespace engine
