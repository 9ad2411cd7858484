/*
 * Looks up the button once at start and, on a click, destroys the dialog first and then makes its
 * upward calls through UiHooks.
 */
#include "network/ReconnectionUI.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "network/UiHooks.h"

namespace bingo {

void ReconnectionUI::OnStart() {
  engine::SceneObject* child = Object().Find("Button");
  engine::Button* button = child ? child->Get<engine::Button>() : nullptr;
  if (!button) {
    engine::Log::Warning("ReconnectionUI: no child \"Button\" with a button on " + Object().Name());
    return;
  }
  button->onClick.Add(this, [this] { OnClick(); });
}

void ReconnectionUI::OnClick() {
  engine::Destroy(&Object());
  // With no hook registered GetBlackBg answers null, so the queue call is skipped and the ready
  // room still loads.
  if (UiHooks::GetBlackBg()) UiHooks::CloseAndShowNext();
  UiHooks::LoadReadyScene();
}

void ReconnectionUI::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // UIDisconnect::Register calls this too, so a repeated call has to end here.
  if (registry.Find("ReconnectionUI")) return;
  registry.Register<ReconnectionUI>("ReconnectionUI", "Behaviour").Operation("OnClick", &ReconnectionUI::OnClick);
}

}  // namespace bingo
