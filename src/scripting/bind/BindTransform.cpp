// Transform for scripts: positions, scale, hierarchy and the UI rectangle.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Scripts work on a TransformRef handle, and the accessors call Get() on it for the transform at
// the time of use instead of keeping a pointer. Vectors are handed out as copies: changing x on
// the result of localPosition leaves the transform alone until the vector is assigned back.
// Lookups and the parent give transforms again, so hierarchy calls can be chained without going
// through the object.
void BindTransform(Bindings& b) {
  using engine::Transform;
  using engine::Vector2;
  using engine::Vector3;
  using T = TransformRef;
  // Checked through its object's life token like the engine's own objects.
  ClassOf<TransformRef>().engineObject = true;
  // name and childCount are read from the owning object. The name is read-only here; scripts
  // change it through the SceneObject.
  b.Class<TransformRef>("Transform")
      .ReadOnly("Object", [](T& t) -> engine::SceneObject& { return t.Get().Object(); })
      .ReadOnly("name", [](T& t) { return t.Get().Object().Name(); })
      .Property("localPosition", [](T& t) { return t.Get().LocalPosition(); },
                [](T& t, Vector3 v) { t.Get().SetLocalPosition(v); })
      .Property("position", [](T& t) { return t.Get().Position(); }, [](T& t, Vector3 v) { t.Get().SetPosition(v); })
      .Property("localScale", [](T& t) { return t.Get().LocalScale(); },
                [](T& t, Vector3 v) { t.Get().SetLocalScale(v); })
      .Property("localEulerAngles", [](T& t) { return t.Get().LocalEulerAngles(); },
                [](T& t, Vector3 v) { t.Get().SetLocalEulerAngles(v); })
      .Property("anchoredPosition", [](T& t) { return t.Get().AnchoredPosition(); },
                [](T& t, Vector2 v) { t.Get().SetAnchoredPosition(v); })
      .Property("sizeDelta", [](T& t) { return t.Get().SizeDelta(); }, [](T& t, Vector2 v) { t.Get().SetSizeDelta(v); })
      .Property("anchorMin", [](T& t) { return t.Get().AnchorMin(); }, [](T& t, Vector2 v) { t.Get().SetAnchorMin(v); })
      .Property("anchorMax", [](T& t) { return t.Get().AnchorMax(); }, [](T& t, Vector2 v) { t.Get().SetAnchorMax(v); })
      .Property("pivot", [](T& t) { return t.Get().Pivot(); }, [](T& t, Vector2 v) { t.Get().SetPivot(v); })
      .ReadOnly("parent", [](T& t) { return t.Get().Parent(); })
      .ReadOnly("childCount", [](T& t) { return t.Get().Object().ChildCount(); })
      .Method("GetChild", [](T& t, int index) -> Transform* {
        // Children are held by the object, not by the transform, so the index goes to the object
        // and the child found is turned back into its transform.
        engine::SceneObject* c = t.Get().Object().Child(index);
        // Without a child for this index the script gets null, so the address is taken only after
        // the test.
        return c ? &c->GetTransform() : nullptr;
      })
      .Method("Find", [](T& t, std::string_view path) -> Transform* {
        engine::SceneObject* c = t.Get().Object().Find(path);
        // A path that leads nowhere gives null as well, so a chained call on the result needs a
        // check first.
        return c ? &c->GetTransform() : nullptr;
      })
      .Overloads("SetParent",
                 [](T& t, Transform* parent) { t.Get().SetParent(parent ? &parent->Object() : nullptr, true); },
                 [](T& t, Transform* parent, bool worldPositionStays) {
                   // The short form above passes true for this flag, so a script has to use this
                   // form to pass false. A null parent is passed on as a null object in both
                   // forms.
                   t.Get().SetParent(parent ? &parent->Object() : nullptr, worldPositionStays);
                 })
      .Method("SetAsLastSibling", [](T& t) { t.Get().SetLastSibling(); })
      .Method("SetAsFirstSibling", [](T& t) { t.Get().SetFirstSibling(); })
      .Method("GetSiblingIndex", [](T& t) { return t.Get().SiblingIndex(); });
}

}  // namespace bingo
