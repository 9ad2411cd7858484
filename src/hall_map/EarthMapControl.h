// The globe under the hall map: two cloud layers and the earth turn while the player drags the map and
// keep turning with the strip's inertia after the finger is lifted, each at its own rate.
#pragma once

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollPanel.h"

namespace bingo {

class EarthMapControl : public engine::Behaviour, public engine::PointerHandler {
 public:
  engine::Ref<engine::SceneObject> could1;
  engine::Ref<engine::SceneObject> could2;
  engine::Ref<engine::SceneObject> earth;
  engine::Ref<engine::ScrollPanel> scrollRect;
  bool isEndDrag = false;
  float scrollSpeed = 0;
  float earthSpeed = 0;
  float lastScrollProgress = 0;

  void ScrollRectEvent(engine::Vector2 v2);
  void RotationWithScrollDelta(float delta, float time);

  uint32_t HandledKinds() const override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& d) override;
  void OnDrag(engine::PointerEventData& d) override;
  void OnScroll(engine::PointerEventData&) override {}

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
