// Read-only frame time for scripts; the runtime's clock owns it.
#include "engine/scene/Runtime.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindTime(Bindings& b) {
  b.Table("Time")
      .Property("deltaTime", [] { return engine::Time::Delta(); })
      .Property("unscaledDeltaTime", [] { return engine::Time::UnscaledDelta(); })
      .Property("time", [] { return engine::Time::Now(); })
      .Property("unscaledTime", [] { return engine::Time::UnscaledNow(); })
      .Property("realtimeSinceStartup", [] { return engine::Time::RealNow(); })
      .Property("frameCount", [] { return engine::Time::FrameCount(); })
      .Property("timeScale", [] { return engine::Time::Scale(); });
}

}  // namespace bingo
