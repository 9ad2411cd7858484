// HitResult: one UI hit of a canvas; results cross as copies.
#include "engine/ui/Graphic.h"
#include "engine/ui/HitTester.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// Each member is read-only, since a script holds a copy and a write would not reach the original
// hit. isValid is not stored: it is worked out from object at each read, so the two cannot
// disagree.
void BindHitResult(Bindings& b) {
  using engine::HitResult;
  b.Class<HitResult>("HitResult")
      .ReadOnly("object", [](HitResult& h) { return h.object; })
      .ReadOnly("graphic", [](HitResult& h) { return engine::Ref<engine::Component>(h.graphic.Get()); })
      .ReadOnly("screenPosition", [](HitResult& h) { return h.screenPosition; })
      .ReadOnly("sortOrder", [](HitResult& h) { return h.sortOrder; })
      .ReadOnly("depth", [](HitResult& h) { return h.depth; })
      .ReadOnly("isValid", [](HitResult& h) { return static_cast<bool>(h.object); });
}

}  // namespace bingo::bind
