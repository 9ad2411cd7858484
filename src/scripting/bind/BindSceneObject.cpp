// SceneObject for scripts: held through the engine's life token, so a destroyed object reads as nil
// when handed out and raises when a held handle is used.
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

namespace {

using engine::SceneObject;

// Gives scripts scene objects to create, search, copy and destroy, with components looked up by
// type name. Get runs through this lookup, which returns the first live component, in component
// order, whose type or a base of it has the wanted name. Destroy with a delay adds a small helper
// component that carries the timer, while the other forms call the engine at once. Clone accepts
// an object or a template, and a parent given as an object or as a transform, which is turned into
// its object first.
engine::Component* FindComponent(SceneObject& o, std::string_view typeName) {
  auto& registry = engine::ComponentRegistry::Instance();
  for (int i = 0; i < o.ComponentCount(); ++i) {
    engine::Component* c = o.ComponentAt(i);
    // The null test must come first, since typeid on a null pointer's target throws. Components
    // already marked for destruction are still in the list, so they are skipped, and a lookup
    // right after Destroy can find a live one further on.
    if (!c || c->IsMarkedForDestroy()) continue;
    // typeid on the dereferenced pointer gives the component's dynamic type, so the search starts
    // from the most derived class, not from Component.
    const engine::ClassInfo* info = registry.FindByType(typeid(*c));
    // Asking for a base type also finds derived components. The registry is tried first, then the
    // bound classes from derived to base: a Text component is compared as "Text", then under the
    // name its Graphic base is bound with.
    if (info && registry.IsA(*info, typeName)) return c;
    // Types the scripts know by their bound class even when no template names them.
    for (const bingo::ClassInfo* bound = bridge::EngineClassOf(typeid(*c)); bound; bound = bound->base)
      if (bound->name == typeName) return c;
  }
  // No match is an ordinary result that the caller gets as null, not an error.
  return nullptr;
}

// Destroys its object when the delay has passed; the delay runs on scaled time like the engine's calls.
class DelayedDestroy : public engine::Component {
 public:
  void Arm(double seconds) {
    // The object is looked up when the timer fires, and the whole object is destroyed, not just
    // this helper component.
    CallLater(seconds, [this] { engine::Destroy(&Object()); });
  }
};

void DestroyAfter(SceneObject& o, double seconds) {
  // A zero or negative delay destroys the object directly and adds no helper; Destroy(o, 0) thus
  // takes the same path as Destroy(o), while Destroy(o, 0.5) arms a timer.
  if (seconds <= 0) {
    engine::Destroy(&o);
    return;
  }
  o.Add<DelayedDestroy>()->Arm(seconds);
}

// Keeps a null transform as a null parent, so Clone with no parent doesn't dereference it.
SceneObject* Parent(engine::Transform* parent) { return parent ? &parent->Object() : nullptr; }

}  // namespace

void BindSceneObject(Bindings& b) {
  // The name can be written, but the active state is read-only as a property and changes through
  // SetActive. The Destroy form that takes a component passes on that component, not the object it
  // sits on, and has no delay.
  b.Class<SceneObject>("SceneObject")
      .Constructor([](std::string name) { return engine::Ref<SceneObject>(SceneObject::Create(std::move(name))); })
      .Property("name", [](SceneObject& o) { return o.Name(); },
                [](SceneObject& o, std::string name) { o.SetName(std::move(name)); })
      .ReadOnly("ActiveSelf", [](SceneObject& o) { return o.ActiveSelf(); })
      .ReadOnly("ActiveInHierarchy", [](SceneObject& o) { return o.ActiveInHierarchy(); })
      .ReadOnly("transform", [](SceneObject& o) -> engine::Transform& { return o.GetTransform(); })
      .Method("SetActive", [](SceneObject& o, bool active) { o.SetActive(active); })
      .Method("FindChild", [](SceneObject& o, std::string_view path) { return o.Find(path); })
      .Method("Get", [](SceneObject& o, std::string_view typeName) { return FindComponent(o, typeName); })
      .Method("Add", [](SceneObject& o, std::string_view typeName) { return o.AddByName(typeName); })
      .Static("Find", [](std::string_view nameOrPath) { return SceneObject::FindGlobal(nameOrPath); })
      .StaticOverloads("Destroy", [](SceneObject& o) { engine::Destroy(&o); },
                       [](SceneObject& o, double delay) { DestroyAfter(o, delay); },
                       [](engine::Component& c) { engine::Destroy(&c); })
      .StaticOverloads(
          "Clone",
          [](SceneObject& original) { return engine::Clone(original); },
          [](SceneObject& original, SceneObject* parent) { return engine::Clone(original, parent); },
          [](SceneObject& original, engine::Transform* parent) { return engine::Clone(original, Parent(parent)); },
          [](const std::shared_ptr<engine::TemplateAsset>& t) { return t ? engine::Clone(t) : nullptr; },
          [](const std::shared_ptr<engine::TemplateAsset>& t, SceneObject* parent) {
            // A null template gives a null result instead of reaching Clone, so a script has to
            // check what it got back.
            return t ? engine::Clone(t, parent) : nullptr;
          },
          [](const std::shared_ptr<engine::TemplateAsset>& t, engine::Transform* parent) {
            return t ? engine::Clone(t, Parent(parent)) : nullptr;
          })
      .Static("MarkSurvivor", [](SceneObject& o) { engine::MarkSurvivor(&o); });
}

}  // namespace bingo
