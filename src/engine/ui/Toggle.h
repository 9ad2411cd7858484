// A minimal on/off switch: a click flips it when interactable; its check graphic shows while on.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/base/Ref.h"

namespace engine {

class Graphic;

// Click and submit both lead to Flip, the one place where interactability is tested. Writes to on_
// are each followed by Show.
class Toggle : public Component, public PointerHandler {
 public:
  // May be unset; the switch then works without a visible mark.
  Ref<Graphic> graphic;
  bool interactable = true;
  Event<bool> onValueChanged;

  bool IsOn() const { return on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  uint32_t HandledKinds() const override { return KindBit(PointerKind::Click) | KindBit(PointerKind::Submit); }
  // Flip checks the enabled state itself, so an event received while disabled changes nothing.
  bool TakesEventsWhenDisabled() const override { return true; }
  void OnPointerClick(PointerEventData&) override { Flip(); }
  void OnSubmit(PointerEventData&) override { Flip(); }

  // Brings the graphic into line with the starting state before the first change.
  void OnCreate() override { Show(); }
  std::string Describe() const override { return on_ ? "on" : "off"; }
  static void Register();

 private:
  void Flip();
  void Show();
  bool on_ = false;
};

}  // namespace engine
