// The press tint of a hall map icon: while pressed, the icon's image turns grey, and back to white on
// release, each in a short colour tween. It reacts to presses on its own object only.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace bingo {

class HallGamePointClickColorControl : public engine::Behaviour, public engine::PointerHandler {
 public:
  static constexpr float kTintSeconds = 0.1f;
  static constexpr float kPressedGrey = 200.0f / 255.0f;

  engine::Ref<engine::Button> iconBtn;

  uint32_t HandledKinds() const override {
    return engine::KindBit(engine::PointerKind::Down) | engine::KindBit(engine::PointerKind::Up);
  }
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  static void Register();

 private:
  void TintTo(float grey);
};

}  // namespace bingo
