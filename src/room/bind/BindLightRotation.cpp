// LightRotation: the endless turn of a light decoration.
#include "room/LightRotation.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindLightRotation(Bindings& b) {
  b.Class<LightRotation, engine::Behaviour>("LightRotation").Property("time", &LightRotation::time);
}

}  // namespace bingo::bind
