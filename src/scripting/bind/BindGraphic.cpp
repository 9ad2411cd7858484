// Graphic for scripts: the colour every image and text shares.
#include "engine/ui/Graphic.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindGraphic(Bindings& b) {
  using engine::Graphic;
  b.Class<Graphic, engine::Component>("Graphic")
      .Property("color", [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, engine::Color c) { g.SetColor(c); })
      .Property("raycastTarget", [](Graphic& g) { return g.HitTarget(); },
                [](Graphic& g, bool on) { g.SetHitTarget(on); });
}

}  // namespace bingo
