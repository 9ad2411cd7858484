// HallGamePointClickColorControl: the press tint; scripts press and release it without event data.
#include "hall_ui/HallGamePointClickColorControl.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindHallGamePointClickColorControl(Bindings& b) {
  using C = HallGamePointClickColorControl;
  b.Class<C, engine::Behaviour>("HallGamePointClickColorControl")
      .Property("iconBtn", &C::iconBtn)
      .Method("OnPointerDown",
              [](C& tint) {
                engine::PointerEventData data;
                tint.OnPointerDown(data);
              })
      .Method("OnPointerUp", [](C& tint) {
        engine::PointerEventData data;
        tint.OnPointerUp(data);
      });
}

}  // namespace bingo::bind
