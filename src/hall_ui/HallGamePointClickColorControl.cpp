/*
 * Fades an icon's image to grey on pointer down and back to white on pointer up. Both handlers go
 * through TintTo, which starts the colour tween.
 */
#include "hall_ui/HallGamePointClickColorControl.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"

namespace bingo {

void HallGamePointClickColorControl::OnPointerDown(engine::PointerEventData&) { TintTo(kPressedGrey); }

void HallGamePointClickColorControl::OnPointerUp(engine::PointerEventData&) { TintTo(1.0f); }

void HallGamePointClickColorControl::TintTo(float grey) {
  // The image is looked up on iconBtn's object, which may differ from the one receiving the press.
  engine::Image* image = iconBtn ? iconBtn->Object().Get<engine::Image>() : nullptr;
  if (!image) {
    engine::Log::Warning("HallGamePointClickColorControl: \"" + Object().Name() + "\" has no icon image to tint");
    return;
  }
  // Pressed, each channel goes to 200 / 255, about 0.78; alpha ends at 1 either way.
  engine::Tweens::Color(*image, engine::Color{grey, grey, grey, 1}, kTintSeconds);
}

void HallGamePointClickColorControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallGamePointClickColorControl")) return;
  registry.Register<HallGamePointClickColorControl>("HallGamePointClickColorControl", "Behaviour")
      .Field("iconBtn", &HallGamePointClickColorControl::iconBtn);
}

}  // namespace bingo
