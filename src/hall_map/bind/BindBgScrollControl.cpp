// BgScrollControl: the background pages behind the level map.
#include "hall_map/BgScrollControl.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// Component members cross as generic Component handles and are read-only, so scripts can use them
// but not swap them. LoadAB is a routine: the wrapper starts it on the component and returns to
// the script without waiting for it to end.
void BindBgScrollControl(Bindings& b) {
  using C = BgScrollControl;
  b.Class<C, engine::Behaviour>("BgScrollControl")
      .ReadOnly("hallPointScroll", [](C& c) { return engine::Ref<engine::Component>(c.hallPointScroll.Get()); })
      .ReadOnly("bgScroll", [](C& c) { return engine::Ref<engine::Component>(c.bgScroll.Get()); })
      .Property("hasFindBgImage", &C::hasFindBgImage)
      .Property("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Property("isReadyAB", &C::isReadyAB)
      .Property("totalScrollWid", &C::totalScrollWid)
      .Method("LoadAB", [](C& c) { c.StartRoutine(c.LoadAB()); })
      .Method("AddBgImage", &C::AddBgImage);
}

}  // namespace bingo::bind
