// EarthMapControl: the globe layers that turn with the map.
#include "hall_map/EarthMapControl.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// The layers and the speeds are writable, so scripts can swap or tune them while the map runs.
// scrollRect is given out read-only as a generic Component handle; ScrollRectEvent and
// RotationWithScrollDelta are bound directly and run within the script's call.
void BindEarthMapControl(Bindings& b) {
  using C = EarthMapControl;
  b.Class<C, engine::Behaviour>("EarthMapControl")
      .Property("could1", &C::could1)
      .Property("could2", &C::could2)
      .Property("earth", &C::earth)
      .ReadOnly("scrollRect", [](C& c) { return engine::Ref<engine::Component>(c.scrollRect.Get()); })
      .Property("isEndDrag", &C::isEndDrag)
      .Property("scrollSpeed", &C::scrollSpeed)
      .Property("earthSpeed", &C::earthSpeed)
      .Property("lastScrollProgress", &C::lastScrollProgress)
      .Method("ScrollRectEvent", &C::ScrollRectEvent)
      .Method("RotationWithScrollDelta", &C::RotationWithScrollDelta);
}

}  // namespace bingo::bind
