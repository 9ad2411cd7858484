/*
 * Turns two cloud layers and the earth by amounts derived from the map strip's horizontal
 * movement. While a finger drags, OnDrag feeds the pointer delta in; after release,
 * ScrollRectEvent derives the movement from the change in scroll position. isEndDrag chooses
 * between the two sources, so a movement is not counted twice, and both end in
 * RotationWithScrollDelta.
 */
#include "hall_map/EarthMapControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "hall_map/HallMapParts.h"

namespace bingo {

namespace {

float FrameTime() { return static_cast<float>(engine::Time::Delta()); }

// A frame of zero length gives speed 0 instead of a division by zero.
float Speed(float d, float dt) { return dt > 0 ? d / dt : 0; }

void Turn(const engine::Ref<engine::SceneObject>& layer, float degrees, float time) {
  if (layer) engine::Tweens::Rotate(layer->GetTransform(), {0, 0, degrees}, time, engine::RotateMode::WorldAxisAdd);
}

}  // namespace

uint32_t EarthMapControl::HandledKinds() const {
  return engine::KindBit(engine::PointerKind::BeginDrag) | engine::KindBit(engine::PointerKind::EndDrag) |
         engine::KindBit(engine::PointerKind::Drag) | engine::KindBit(engine::PointerKind::Scroll);
}

void EarthMapControl::OnStart() {
  if (scrollRect) scrollRect->onValueChanged.Add(this, [this](engine::Vector2 p) { ScrollRectEvent(p); });
}

void EarthMapControl::OnDrag(engine::PointerEventData& e) {
  isEndDrag = false;
  const float d = e.delta.x;
  const float dt = FrameTime();
  scrollSpeed = Speed(d, dt);
  if (!scrollRect || !scrollRect->content) return;
  // With a strip 3000 wide, the globe turns while x lies between -1710 and -10.
  const float x = scrollRect->content->GetTransform().LocalPosition().x;
  const float w = map_parts::RectSize(*scrollRect->content).x;
  // Still near either end of the strip in a 1280-unit view: the globe stays.
  if (x < -10 && 1280 - x + 10 < w) RotationWithScrollDelta(d, dt);
}

void EarthMapControl::OnEndDrag(engine::PointerEventData& e) {
  scrollSpeed = Speed(e.delta.x, FrameTime());
  isEndDrag = true;
}

void EarthMapControl::ScrollRectEvent(engine::Vector2 v2) {
  if (isEndDrag && scrollRect && scrollRect->content) {
    // Progress rises as the strip moves left, hence the minus sign below: 0.50 to 0.51 on a
    // 3000-wide strip is 30 units, passed on as -30.
    const float a = map_parts::RectSize(*scrollRect->content).x * (v2.x - lastScrollProgress);
    if (a != 0) RotationWithScrollDelta(-a, FrameTime());
  }
  // Updated during a drag too, so the first inertia step starts from the current position.
  lastScrollProgress = v2.x;
}

// A delta of -840 turns could1 by 1 degree, could2 by 2.1 and the earth by 7.
void EarthMapControl::RotationWithScrollDelta(float delta, float time) {
  Turn(could1, delta / -840.0f, time);
  Turn(could2, delta / -400.0f, time);
  Turn(earth, delta / -120.0f, time);
}

void EarthMapControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("EarthMapControl")) return;
  using C = EarthMapControl;
  registry.Register<C>("EarthMapControl", "Behaviour")
      .Field("could1", &C::could1)
      .Field("could2", &C::could2)
      .Field("earth", &C::earth)
      .Field("scrollRect", &C::scrollRect)
      .Field("isEndDrag", &C::isEndDrag)
      .Field("scrollSpeed", &C::scrollSpeed)
      .Field("earthSpeed", &C::earthSpeed)
      .Field("lastScrollProgress", &C::lastScrollProgress);
}

}  // namespace bingo
