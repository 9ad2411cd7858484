// What the level scripts need beyond the wave's bindings: the two packet widths the room's requests
// carry (i64 ids in 500 and 510, u8 balls in 506) and the punch the game scene gives a new ball.
#include "engine/tween/Tween.h"
#include "network/Package.h"
#include "scripting/bind/Binders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindRoundScriptSurface(Bindings& b) {
  b.Class<Package>("Package")
      .Method("WriteLong", [](Package& p, int64_t value) { p.Write(value); })
      .Method("WriteByte", [](Package& p, int32_t value) {
        if (value < 0 || value > 255) throw ScriptError("WriteByte takes 0 to 255, got " + std::to_string(value));
        p.Write(static_cast<uint8_t>(value));
      });
  b.Table("Tweens").Function("PunchScale", [](engine::Transform& t, engine::Vector3 punch, float duration) {
    return engine::Tweens::PunchScale(t, punch, duration);
  });
}

}  // namespace bingo::bind
