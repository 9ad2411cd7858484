// Read-only frame time for scripts, under the engine's names; the runtime's clock owns it.
#include "engine/scene/Runtime.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindTime(Bindings& b) {
  b.Table("Time")
      .Property("Delta", [] { return engine::Time::Delta(); })
      .Property("UnscaledDelta", [] { return engine::Time::UnscaledDelta(); })
      .Property("Now", [] { return engine::Time::Now(); })
      .Property("UnscaledNow", [] { return engine::Time::UnscaledNow(); })
      .Property("RealNow", [] { return engine::Time::RealNow(); })
      .Property("FrameCount", [] { return engine::Time::FrameCount(); })
      .Property("Scale", [] { return engine::Time::Scale(); });
}

}  // namespace bingo
