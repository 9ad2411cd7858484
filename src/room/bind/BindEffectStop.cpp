// EffectStop: switches an effect's animation player off from a clip event.
#include "room/EffectStop.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindEffectStop(Bindings& b) {
  b.Class<EffectStop, engine::Behaviour>("EffectStop")
      .Property("animator", &EffectStop::animator)
      .Method("effectStop", &EffectStop::effectStop);
}

}  // namespace bingo::bind
