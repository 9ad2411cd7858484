// Scene objects: named nodes with an active flag, ordered children, a transform and ordered
// components. The current scene (or the survivor set, or a template) owns every object; everybody
// else holds Ref<T>.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

enum class Placement { KeepLocal, KeepWorld };

class SceneObject : public Identity {
 public:
  // A new root goes to the current scene; under a parent it becomes the last child.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr, bool uiRect = false);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // "Root/Child/Leaf".
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsMarkedForDestroy() const { return marked_; }
  // True for objects of the current scene and the survivors; false for template objects.
  bool InWorld() const { return inWorld_; }
  bool IsSurvivor() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // --- tree ---
  SceneObject* Parent() const { return parent_; }
  SceneObject* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  SceneObject* FindChild(std::string_view name) const;
  SceneObject* FindLastChild(std::string_view name) const;
  // A path of child names from this object, "a/b/c".
  SceneObject* Find(std::string_view path) const;
  // Depth-first below this object (the object itself excluded).
  SceneObject* FindInChildren(std::string_view name, bool includeInactive = false) const;
  // Depth-first pre-order below this object; inactive subtrees are skipped unless asked for.
  void ForEachDescendant(const std::function<void(SceneObject&)>& fn, bool includeInactive = false) const;
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // The current scene's roots in order, then the survivors, depth-first. A name with "/" is a path
  // from a root.
  static SceneObject* FindGlobal(std::string_view nameOrPath, bool includeInactive = false);
  template <class T>
  static T* FindFirst(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindAll(bool includeInactive = false);
  static void ForEachInWorld(const std::function<void(SceneObject&)>& fn, bool includeInactive);

  // --- components ---
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* ComponentAt(int index) const;
  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetInParents() const;
  template <class T, class... Args>
  T* Add(Args&&... args);
  // By registered type name; "UiRect" gives the object a UI rect and returns null.
  Component* AddByName(std::string_view typeName);
  // Takes ownership and runs the creation steps when the object is live and active.
  Component* AddComponent(std::unique_ptr<Component> component);

 private:
  friend struct WorldAccess;
  friend class Transform;
  explicit SceneObject(std::string name);

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool marked_ = false;
  bool inWorld_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

// A deep copy named "<name>(Clone)" of a live object or a template object, placed under the parent
// (a new root of the current scene when null). References into the copied tree are redirected to the
// copies; the copy's creation steps run before this returns.
SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr,
                   Placement placement = Placement::KeepLocal);

// Marks now; the object leaves the tree and its Refs read null at the end of the frame.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DestroyChildren(SceneObject* object);
// Immediate destruction, for tools and tests only.
void DestroyNow(SceneObject* object);
// Marks the object's root; the whole tree survives scene loads.
void MarkSurvivor(SceneObject* object);

// --- templates ---

template <class T>
T* Component::Get() const {
  return object_ ? object_->Get<T>() : nullptr;
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get())) return p;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  return out;
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
  if (auto* p = Get<T>()) return p;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (auto* p = child->GetInChildren<T>(includeInactive)) return p;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeSelf_) return out;
  for (auto* p : GetAll<T>()) out.push_back(p);
  for (const auto& child : children_)
    for (auto* p : child->GetAllInChildren<T>(includeInactive)) out.push_back(p);
  return out;
}

template <class T>
T* SceneObject::GetInParents() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* p = o->Get<T>()) return p;
  return nullptr;
}

template <class T, class... Args>
T* SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AddComponent(std::move(owned));
  return raw;
}

template <class T>
T* SceneObject::FindFirst(bool includeInactive) {
  T* found = nullptr;
  ForEachInWorld(
      [&](SceneObject& o) {
        if (!found) found = o.Get<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> SceneObject::FindAll(bool includeInactive) {
  std::vector<T*> out;
  ForEachInWorld(
      [&](SceneObject& o) {
        for (auto* p : o.GetAll<T>()) out.push_back(p);
      },
      includeInactive);
  return out;
}

}  // namespace engine
