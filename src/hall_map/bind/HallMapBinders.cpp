/*
 * Registers the hall map's binders by name, at most once per process: call_once makes later or
 * concurrent calls return without adding anything twice. The engine bindings are registered first
 * within the same step.
 */
#include "hall_map/bind/HallMapBinders.h"

#include <mutex>

#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void AddHallMapBinders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The map's handles derive from the engine's component classes.
    RegisterEngineBindings();
    Bindings::Add("TouchData", &BindTouchData);
    Bindings::Add("HitResult", &BindHitResult);
    Bindings::Add("CheckpointClick", &BindCheckpointClick);
    // A key of its own, though the binder fills the same script class as the line above.
    Bindings::Add("CheckpointClick.update", &BindCheckpointClickUpdate);
    Bindings::Add("ShowMapPoints3", &BindShowMapPoints3);
    Bindings::Add("ShowMapPoints2", &BindShowMapPoints2);
    Bindings::Add("ShowMapPoints", &BindShowMapPoints);
    Bindings::Add("BgScrollControl", &BindBgScrollControl);
    Bindings::Add("EarthMapControl", &BindEarthMapControl);
    Bindings::Add("ScrollView", &BindScrollView);
    Bindings::Add("InputManager", &BindInputManager);
    Bindings::Add("LuaCallVelkMap", &BindLuaCallVelkMap);
  });
}

}  // namespace bingo::bind
