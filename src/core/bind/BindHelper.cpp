// Helper for scripts: plain objects that scripts create and keep (each with its own click times),
// the pop-in forms and the process-wide gate of the sequenced bounce.
#include "core/Helper.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/Transform.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindHelper(Bindings& b) {
  b.Class<Helper>("Helper")
      .Constructors<Helper()>()
      .Property("lastClick", &Helper::lastClick)
      .Property("lastClick2", &Helper::lastClick2)
      .StaticField("isReadToClickBig", &Helper::isReadToClickBig)
      .Method("ButtonClickSwoosher", [](Helper& h, engine::Transform* tf) { h.ButtonClickSwoosher(tf); })
      .Method("ButtonClickSwoosherWithSeq", [](Helper& h, engine::Transform* tf) { h.ButtonClickSwoosherWithSeq(tf); })
      .Static("UIOpenSwoosher", [](engine::Transform* tf) { Helper::UIOpenSwoosher(tf); })
      .StaticOverloads("UIOpenSwoosherWithReturn",
                 [](engine::Transform* tf) { return Helper::UIOpenSwoosherWithReturn(tf); },
                 [](engine::Transform* tf, bool useOldScale) { return Helper::UIOpenSwoosherWithReturn(tf, useOldScale); });
}

}  // namespace bingo
