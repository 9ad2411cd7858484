// Component and Behaviour for scripts: the base every bound widget and scripted component falls back to.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindComponent(Bindings& b) {
  using engine::Component;
  b.Class<Component>("Component")
      .ReadOnly("Object", [](Component& c) -> engine::SceneObject& { return c.Object(); })
      .ReadOnly("transform", [](Component& c) -> engine::Transform& { return c.GetTransform(); })
      .ReadOnly("name", [](Component& c) { return c.Object().Name(); })
      .Property("enabled", [](Component& c) { return c.Enabled(); }, [](Component& c, bool on) { c.SetEnabled(on); })
      .ReadOnly("IsActiveAndEnabled", [](Component& c) { return c.IsActiveAndEnabled(); })
      .Method("GetTypeName", [](Component& c) { return c.TypeName(); });
  b.Class<engine::Behaviour, Component>("Behaviour");
}

}  // namespace bingo
