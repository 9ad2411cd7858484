// EffectPool: the process-wide pool of effect objects, a static table.
#include "room/EffectPool.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

// PoolObj is bound beside EffectPool so that scripts can reach into the pool's entries as well as
// the pool.
void BindEffectPool(Bindings& b) {
  b.Class<PoolObj>("PoolObj").Property("idleList", &PoolObj::idleList).Property("useList", &PoolObj::useList);
  b.Class<EffectPool>("EffectPool")
      .StaticField("objDict", &EffectPool::objDict)
      .Static("PopPool", [](std::string name) { return engine::Ref<engine::SceneObject>(EffectPool::PopPool(name)); })
      .Static("PushPool", [](std::string name, engine::Ref<engine::SceneObject> obj) {
        // Get() unwraps the handle to a plain pointer for PushPool, while PopPool's result is
        // wrapped in a Ref so that it crosses as a handle.
        EffectPool::PushPool(name, obj.Get());
      });
}

}  // namespace bingo::bind
