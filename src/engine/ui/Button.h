// A button: its click reaches the listeners only when it is active, enabled and interactable and
// every canvas group above allows interaction; otherwise it still takes the hit and the click is
// swallowed, so nothing behind or above it gets one.
//
// A template binds clicks without code through onClickCalls: each entry names a component of the
// tree and one of its registered operations without arguments. A click runs them in their order,
// before the listeners added by code.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// One template click binding: {"target": {"ref": path, "component": type}, "operation": name}.
struct ButtonCall {
  Ref<Component> target;
  std::string operation;
};

class Button : public Component, public PointerHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  // Checked when the file that sets it is loaded: a call whose target does not resolve, or whose
  // target's type has no such operation without arguments, is dropped there with one log line. A call
  // whose target has died since is skipped.
  std::vector<ButtonCall> onClickCalls;

  // Whether a click would reach the listeners now.
  bool IsInteractable() const;
  // Pressed and not yet released (the tint a renderer would show).
  bool IsPressed() const { return pressed_; }

  uint32_t HandledKinds() const override {
    return KindBit(PointerKind::Down) | KindBit(PointerKind::Up) | KindBit(PointerKind::Click) |
           KindBit(PointerKind::Submit);
  }
  bool TakesEventsWhenDisabled() const override { return true; }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override { pressed_ = false; }
  void OnPointerClick(PointerEventData&) override { Press(); }
  void OnSubmit(PointerEventData&) override { Press(); }
  // Clicks it as a pointer would (scripts, the driver's fallbacks).
  void Press();

  std::string Describe() const override;
  static void Register();

 private:
  static void CheckLoadedCalls(Button& button, const std::string& where);
  void RunClickCalls();
  bool pressed_ = false;
};

}  // namespace engine
