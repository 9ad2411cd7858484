// SetMidRightProgress: the two fixed points whose download views it keeps.
#include "hall_ui/SetMidRightProgress.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindSetMidRightProgress(Bindings& b) {
  b.Class<SetMidRightProgress, engine::Behaviour>("SetMidRightProgress")
      .Property("gamePoint1", &SetMidRightProgress::gamePoint1)
      .Property("gamePoint2", &SetMidRightProgress::gamePoint2)
      .Method("RefreshDownLoadProgressProgress",
              [](SetMidRightProgress& keeper) { keeper.RefreshDownLoadProgressProgress(nullptr); });
}

}  // namespace bingo::bind
