// A button: its click reaches the listeners only when it is active, enabled and interactable and
// every canvas group above allows interaction; otherwise it still takes the hit and the click is
// swallowed, so nothing behind or above it gets one.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  Event<> onClick;
  bool interactable = true;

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
  bool pressed_ = false;
};

}  // namespace engine
