/*
 * Runs the lifetime of scene objects and their components: building trees, switching activity,
 * destroying, searching and cloning. Additions and activation meet in CreateAndEnable, which runs
 * OnCreate once, then OnEnable, and queues the start step. Destroy only marks and queues a token;
 * ProcessDestroyQueue later runs the destroy steps and frees the memory. The shared state sits in
 * World(): two root lists that own the trees, the start and destroy queues, and the live and
 * update lists, whose positions are stored in the components. Callbacks may change a tree while it
 * is walked, so the walks that call them use an index instead of an iterator.
 */
#include "engine/scene/SceneObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/WorldState.h"

namespace engine {
namespace {

void SetHierarchyFlags(SceneObject& o, bool parentActive);
std::vector<std::unique_ptr<SceneObject>>& ChildrenOf(SceneObject& o);

// Keeps only what follows the last "::", so "engine::ui::Button" becomes "Button". If demangling
// fails, the raw type name is used instead.
std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = status == 0 && out ? out : name;
  // __cxa_demangle allocates its result with malloc, so it must go back through free; a null
  // result is fine here.
  std::free(out);
  auto pos = s.rfind("::");
  return pos == std::string::npos ? s : s.substr(pos + 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Live lists and lifecycle steps

void WorldAccess::RegisterLive(Component& c) {
  auto& w = World();
  c.inWorld_ = true;
  // A component that already has a slot keeps it, so registering twice adds no second entry.
  if (c.liveSlot_ >= 0) return;
  c.liveSlot_ = static_cast<int>(w.live.size());
  w.live.push_back(&c);
}

// Leaves a null hole instead of erasing, so the slots stored in other components stay right and a
// loop running by index does not skip anyone. Code that walks either list must therefore expect
// nulls. CompactLists closes the holes later.
void WorldAccess::UnregisterLive(Component& c) {
  auto& w = World();
  // The slot is only cleared if it still holds this very component; a stale index must not wipe
  // out another one's entry.
  if (c.liveSlot_ >= 0 && c.liveSlot_ < static_cast<int>(w.live.size()) && w.live[c.liveSlot_] == &c) {
    w.live[c.liveSlot_] = nullptr;
    ++w.liveHoles;
  }
  c.liveSlot_ = -1;
  if (c.updateSlot_ >= 0 && c.updateSlot_ < static_cast<int>(w.updateList.size()) &&
      w.updateList[c.updateSlot_] == &c) {
    w.updateList[c.updateSlot_] = nullptr;
    ++w.updateHoles;
  }
  c.updateSlot_ = -1;
}

// Closes holes only when there are more than 64 and they fill over half the list: 100 holes in 180
// entries shrink it to 80, while 100 holes in 300 stay. The order of entries is kept, but slots
// move, so this must not run while a loop holds an index into either list.
void WorldAccess::CompactLists() {
  auto& w = World();
  if (w.liveHoles > 64 && w.liveHoles * 2 > w.live.size()) {
    size_t n = 0;
    for (Component* c : w.live)
      if (c) {
        c->liveSlot_ = static_cast<int>(n);
        w.live[n++] = c;
      }
    w.live.resize(n);
    w.liveHoles = 0;
  }
  if (w.updateHoles > 64 && w.updateHoles * 2 > w.updateList.size()) {
    size_t n = 0;
    for (Behaviour* b : w.updateList)
      if (b) {
        b->updateSlot_ = static_cast<int>(n);
        w.updateList[n++] = b;
      }
    w.updateList.resize(n);
    w.updateHoles = 0;
  }
}

// Registers the whole subtree, parents before children, without running any callback. Activate
// refuses objects that are not in the world, so this has to come first.
void WorldAccess::EnterWorld(SceneObject& o) {
  o.inWorld_ = true;
  for (auto& c : o.components_) RegisterLive(*c);
  for (auto& child : o.children_) EnterWorld(*child);
}

// The flag is set before the callback, so an OnEnable that disables its own component gets a
// matching OnDisable.
void WorldAccess::EnableComponent(Component& c) {
  c.enableNotified_ = true;
  Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
  auto& w = World();
  // DisableComponent leaves the update slot alone, so a component keeps its place in the update
  // order when it is disabled and enabled again. An entry in the update list is therefore no proof
  // that the component is enabled.
  if (c.behaviour_ && c.updateSlot_ < 0 && c.inWorld_ && !c.marked_) {
    c.updateSlot_ = static_cast<int>(w.updateList.size());
    w.updateList.push_back(static_cast<Behaviour*>(&c));
  }
  // The two flags keep a component from being queued twice when it is toggled before its start
  // step has run.
  if (!c.started_ && !c.startQueued_ && !c.marked_) {
    c.startQueued_ = true;
    w.startQueue.emplace_back(&c);
  }
}

void WorldAccess::DisableComponent(Component& c) {
  c.enableNotified_ = false;
  Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

// OnCreate needs an unmarked component on an active object in the world, but not an enabled one: a
// disabled component is created here and gets OnEnable when SetEnabled(true) is called. Calling
// this again is harmless, since the flags skip the steps already done.
void WorldAccess::CreateAndEnable(Component& c) {
  if (!c.inWorld_ || !c.object_ || c.marked_ || !c.object_->activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    Guarded(&c, "OnCreate", [&] { c.OnCreate(); });
  }
  // All conditions are tested again because OnCreate may have disabled or marked the component,
  // deactivated its object, or already enabled it through SetEnabled.
  if (c.enabled_ && !c.enableNotified_ && !c.marked_ && c.object_->activeInHierarchy_) EnableComponent(c);
}

// An object's components come before its children. Activity is checked again on every turn, since
// a callback may switch the object off, and the rest must then stay untouched. Components added by
// a callback are reached too, but AddComponent has already run their steps, so the visit changes
// nothing.
void WorldAccess::Activate(SceneObject& o) {
  if (!o.activeInHierarchy_ || !o.inWorld_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;
    CreateAndEnable(*o.components_[i]);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    if (!o.activeInHierarchy_) return;
    Activate(*o.children_[i]);
  }
}

// Only components that were told OnEnable get OnDisable, while routines are stopped on all of
// them, disabled ones included. Stopping comes after the callback so that it also covers routines
// started inside OnDisable.
void WorldAccess::Deactivate(SceneObject& o) {
  if (!o.inWorld_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.enableNotified_) DisableComponent(c);
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) Deactivate(*o.children_[i]);
}

void WorldAccess::MarkComponent(Component& c) {
  c.marked_ = true;
  if (!c.routines_.empty()) FreezeRoutinesOf(c);
}

void WorldAccess::MarkTree(SceneObject& o) {
  o.marked_ = true;
  for (auto& c : o.components_) MarkComponent(*c);
  for (auto& child : o.children_) MarkTree(*child);
}

// Order per component: mark, OnDisable, OnDestroy, stop routines; the object's children follow.
// OnDestroy is only called where OnCreate ran, so components of an object that was never active go
// without either. Nothing is freed here; that is left to the caller.
void WorldAccess::RunDestroySteps(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    MarkComponent(c);
    if (c.enableNotified_) DisableComponent(c);
    if (c.created_ && c.inWorld_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) RunDestroySteps(*o.children_[i]);
}

// Returns null for an object that neither list owns, such as a child or the root of a template.
std::vector<std::unique_ptr<SceneObject>>* WorldAccess::RootListOf(SceneObject& root) {
  auto& w = World();
  for (auto* list : {&w.sceneRoots, &w.survivorRoots})
    for (auto& r : *list)
      if (r.get() == &root) return list;
  return nullptr;
}

// Takes the object out of its parent or root list and hands ownership to the caller; dropping the
// result frees the whole subtree. Null means that no list owned it. The activity and world flags
// are not updated.
std::unique_ptr<SceneObject> WorldAccess::Detach(SceneObject& o) {
  auto* list = o.parent_ ? &o.parent_->children_ : RootListOf(o);
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &o; });
  if (it == list->end()) return nullptr;
  // Ownership must be moved out before the erase, which would otherwise delete the object.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list->erase(it);
  o.parent_ = nullptr;
  return owned;
}

void WorldAccess::FreeObject(SceneObject& o) {
  std::unique_ptr<SceneObject> owned = Detach(o);
  owned.reset();
}

// Runs the same steps as RunDestroySteps for a single component, then frees it, so the reference
// is dead on return.
void WorldAccess::DestroyComponentNow(Component& c) {
  MarkComponent(c);
  if (c.enableNotified_) DisableComponent(c);
  if (c.created_ && c.inWorld_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
  StopRoutinesOf(c);
  if (SceneObject* o = c.object_) {
    // The position is looked up only after the callbacks, which may have added or removed
    // components.
    auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o->components_.end()) {
      // Moving the component out first means its destructor runs once the list is whole again, not
      // in the middle of the erase.
      std::unique_ptr<Component> owned = std::move(*it);
      o->components_.erase(it);
    }
  }
}

// Empties the queue completely. Each round swaps it into a local batch, so a Destroy called from a
// callback goes into the fresh queue and is handled by the next round of the same call.
void WorldAccess::ProcessDestroyQueue() {
  auto& w = World();
  while (!w.destroyQueue.empty()) {
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(w.destroyQueue);
    for (auto& token : batch) {
      Identity* target = token->target;
      // A null target means the object went away while its token was waiting, for example through
      // DestroyNow in an earlier callback.
      if (!target) continue;
      if (auto* o = dynamic_cast<SceneObject*>(target)) {
        RunDestroySteps(*o);
        // The destroy steps can themselves free this object, so the token is asked again before it
        // is touched.
        if (token->target) FreeObject(*o);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(*c);
      }
    }
  }
}

std::unique_ptr<SceneObject> WorldAccess::NewObject(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

// Appends at the end, so sibling order is attach order. The survivor flag counts only without a
// parent. World and activity flags are left to the caller, as Create and Clone do.
void WorldAccess::AttachChild(SceneObject& child, SceneObject* parent, std::unique_ptr<SceneObject> owned,
                              bool survivor) {
  child.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    (survivor ? World().survivorRoots : World().sceneRoots).push_back(std::move(owned));
}

// Takes the activity from before the change. Flags are brought up to date in the whole subtree
// before the first callback, so callbacks see the final state. Switching on an object below an
// inactive parent gives false before and after, so no callback runs. Template trees only get their
// flags.
void WorldAccess::RefreshActivity(SceneObject& o, bool wasActive) {
  SetHierarchyFlags(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
  if (!o.inWorld_) return;
  if (!wasActive && o.activeInHierarchy_)
    Activate(o);
  else if (wasActive && !o.activeInHierarchy_)
    Deactivate(o);
}

namespace {

// Works from the top down, each object needing its own switch and an active parent: own switches
// of on, off, on along a chain give active, inactive, inactive.
void SetHierarchyFlags(SceneObject& o, bool parentActive) {
  struct Flags : WorldAccess {
    static void Set(SceneObject& o, bool parentActive) {
      bool a = o.ActiveSelf() && parentActive;
      SetActiveInHierarchy(o, a);
      for (auto& child : ChildrenOf(o)) Set(*child, a);
    }
  };
  Flags::Set(o, parentActive);
}

std::vector<std::unique_ptr<SceneObject>>& ChildrenOf(SceneObject& o) { return WorldAccess::Children(o); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component

Component::~Component() {
  StopRoutinesOf(*this);
  // The world lists hold raw pointers, so the entries must be cleared before the memory goes.
  WorldAccess::UnregisterLive(*this);
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }

// Before OnCreate has run, only the flag is stored, and CreateAndEnable reads it later. After that
// the callbacks run at once, inside this call. Disabling goes by enableNotified_ so that each
// OnDisable answers an earlier OnEnable.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!inWorld_ || !created_ || !object_) return;
  if (enabled) {
    if (object_->ActiveInHierarchy() && !marked_ && !enableNotified_) WorldAccess::EnableComponent(*this);
  } else if (enableNotified_) {
    WorldAccess::DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !marked_ && object_ && object_->ActiveInHierarchy();
}

// The registered name wins; other types get a demangled name, worked out once per type. The cache
// is never deleted, so it can still be used while static objects are torn down.
std::string Component::TypeName() const {
  if (const ClassInfo* info = ComponentRegistry::Instance().FindByType(typeid(*this))) return info->name;
  static auto* cache = new std::unordered_map<std::type_index, std::string>();
  auto [it, fresh] = cache->try_emplace(typeid(*this));
  if (fresh) it->second = Demangle(typeid(*this).name());
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// SceneObject

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Calls neither OnDisable nor OnDestroy; RunDestroySteps has to do that beforehand. Erasing from
// the front fixes the order, which clear() would not promise.
SceneObject::~SceneObject() {
  // Components go before children, each object's components in order.
  while (!components_.empty()) components_.erase(components_.begin());
  children_.clear();
}

// The new object takes its world and activity flags from the parent and has no components yet, so
// no callback runs.
SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool uiRect) {
  Runtime::AssertMainThread("SceneObject::Create");
  auto owned = WorldAccess::NewObject(std::move(name));
  SceneObject* o = owned.get();
  if (uiRect) o->transform_.SetUiRect();
  o->inWorld_ = parent ? parent->inWorld_ : true;
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  // An object made under a doomed parent dies with it, so it counts as marked from the start.
  if (parent && parent->marked_) o->marked_ = true;
  WorldAccess::AttachChild(*o, parent, std::move(owned), false);
  return o;
}

// Builds the name from the root down, such as "Canvas/Panel/Button".
std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

// Only roots are listed as survivors, so a child gets the answer for its root.
bool SceneObject::IsSurvivor() const {
  const SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  for (auto& s : World().survivorRoots)
    if (s.get() == r) return true;
  return false;
}

void SceneObject::SetActive(bool active) {
  Runtime::AssertMainThread("SceneObject::SetActive");
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  WorldAccess::RefreshActivity(*this, was);
}

SceneObject* SceneObject::Root() {
  SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindLastChild(std::string_view name) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if ((*it)->name_ == name) return it->get();
  return nullptr;
}

// Empty parts are skipped, so "/A//B/" finds the same as "A/B", and an empty path returns this
// object. Each step takes the first child of that name and never goes back to try a second one.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (cur && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    cur = cur->FindChild(part);
  }
  return const_cast<SceneObject*>(cur);
}

// Searches depth first: a child's whole subtree comes before its next sibling. An inactive child
// is left out together with everything below it, but whether this object is active plays no part.
SceneObject* SceneObject::FindInChildren(std::string_view name, bool includeInactive) const {
  for (auto& c : children_) {
    if (!includeInactive && !c->activeSelf_) continue;
    if (c->name_ == name) return c.get();
    if (SceneObject* f = c->FindInChildren(name, includeInactive)) return f;
  }
  return nullptr;
}

// Parents are visited before their children. Children that fn appends are visited too, but fn must
// not free the object it is given, which is used again right after.
void SceneObject::ForEachDescendant(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject& c = *children_[i];
    if (!includeInactive && !c.activeSelf_) continue;
    fn(c);
    c.ForEachDescendant(fn, includeInactive);
  }
}

// An object does not count as its own descendant.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::ForEachInWorld(const std::function<void(SceneObject&)>& fn, bool includeInactive) {
  auto& w = World();
  for (auto* list : {&w.sceneRoots, &w.survivorRoots})
    for (size_t i = 0; i < list->size(); ++i) {
      SceneObject& r = *(*list)[i];
      if (!includeInactive && !r.activeSelf_) continue;
      fn(r);
      r.ForEachDescendant(fn, includeInactive);
    }
}

// With a slash, the first part must name a root and the rest is followed from there; without one,
// objects at any depth match. Scene roots are searched before survivors.
SceneObject* SceneObject::FindGlobal(std::string_view nameOrPath, bool includeInactive) {
  auto& w = World();
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (auto* list : {&w.sceneRoots, &w.survivorRoots})
      for (auto& r : *list) {
        if (r->name_ != first || (!includeInactive && !r->activeInHierarchy_)) continue;
        SceneObject* f = r->Find(rest);
        // If the rest of the path is not found under this root, the search goes on, since several
        // roots may share a name.
        if (f && (includeInactive || f->activeInHierarchy_)) return f;
      }
    return nullptr;
  }
  SceneObject* found = nullptr;
  ForEachInWorld(
      [&](SceneObject& o) {
        // The walk cannot be stopped early, so the first match is kept and later ones are ignored.
        if (!found && o.name_ == nameOrPath) found = &o;
      },
      includeInactive);
  return found;
}

Component* SceneObject::ComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return components_[index].get();
}

// On an active object in the world, OnCreate and, if enabled, OnEnable run before this returns, so
// whatever they read must be set beforehand. On an inactive object they wait for Activate.
Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Runtime::AssertMainThread("SceneObject::AddComponent");
  if (!component) return nullptr;
  Component* c = component.get();
  c->object_ = this;
  if (marked_) c->marked_ = true;
  components_.push_back(std::move(component));
  if (inWorld_) {
    WorldAccess::RegisterLive(*c);
    WorldAccess::CreateAndEnable(*c);
  }
  return c;
}

Component* SceneObject::AddByName(std::string_view typeName) {
  // "UiRect" is a mode of the transform rather than a component, so null is returned here although
  // the call succeeded.
  if (typeName == "UiRect") {
    transform_.SetUiRect();
    return nullptr;
  }
  auto made = ComponentRegistry::Instance().Create(typeName);
  if (!made) {
    Log::Error("AddByName: unknown component type \"" + std::string(typeName) + "\" on " + Path());
    return nullptr;
  }
  return AddComponent(std::move(made));
}

// ---------------------------------------------------------------------------------------------
// Free operations

void Destroy(SceneObject* object) {
  Runtime::AssertMainThread("Destroy");
  if (!object || object->IsMarkedForDestroy()) return;
  if (!object->InWorld()) {
    Log::Error("Destroy: " + object->Path() + " belongs to a template and is never destroyed");
    return;
  }
  // The whole subtree is marked at once but only its top is queued, so a later Destroy on a
  // descendant does nothing.
  WorldAccess::MarkTree(*object);
  World().destroyQueue.push_back(object->Token());
}

// Removes just the component; its object lives on.
void Destroy(Component* component) {
  Runtime::AssertMainThread("Destroy");
  if (!component || component->IsMarkedForDestroy()) return;
  WorldAccess::MarkComponent(*component);
  World().destroyQueue.push_back(component->Token());
}

void DestroyChildren(SceneObject* object) {
  if (!object) return;
  // Destroy only marks and queues, so the child list keeps its length and order during the loop.
  for (int i = 0; i < object->ChildCount(); ++i) Destroy(object->Child(i));
}

// Runs the destroy steps and frees the object before returning, without the queue, so pointers
// into the subtree are dead afterwards.
void DestroyNow(SceneObject* object) {
  if (!object) return;
  WorldAccess::MarkTree(*object);
  WorldAccess::RunDestroySteps(*object);
  WorldAccess::FreeObject(*object);
}

// Moves the entire tree that holds the object, even when a child is passed in. Only the owning
// list changes: no flags, no callbacks. A tree that already survives is quietly left as it is.
void MarkSurvivor(SceneObject* object) {
  if (!object) return;
  SceneObject* root = object->Root();
  auto& w = World();
  auto it = std::find_if(w.sceneRoots.begin(), w.sceneRoots.end(), [&](auto& p) { return p.get() == root; });
  if (it == w.sceneRoots.end()) {
    if (!root->IsSurvivor()) Log::Error("MarkSurvivor: " + root->Path() + " is not a live scene object");
    return;
  }
  std::unique_ptr<SceneObject> owned = std::move(*it);
  w.sceneRoots.erase(it);
  w.survivorRoots.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------------------------
// Copies

namespace {

// Links a source component to its copy, so that Clone can fill in the fields after the tree is
// built. The pointers own nothing.
struct CopiedComponent {
  const Component* source;
  Component* copy;
  const ClassInfo* info;
};

struct CopyMap {
  std::unordered_map<const Identity*, Identity*> map;
};

// References to objects inside the copied tree are turned to their copies, while those pointing
// outside, and null ones, stay as they are. A field naming the source's own child Label ends up at
// the clone's Label; one naming an object elsewhere in the scene still names that object. Arrays
// and records are handled element by element.
FieldValue Remap(const FieldValue& v, const CopyMap& m) {
  if (auto* r = std::get_if<Ref<SceneObject>>(&v.v)) {
    auto it = m.map.find(r->Get());
    if (it != m.map.end()) return Ref<SceneObject>(static_cast<SceneObject*>(it->second));
    return v;
  }
  if (auto* r = std::get_if<Ref<Component>>(&v.v)) {
    auto it = m.map.find(r->Get());
    if (it != m.map.end()) return Ref<Component>(static_cast<Component*>(it->second));
    return v;
  }
  if (auto* a = std::get_if<FieldArray>(&v.v)) {
    FieldArray out;
    out.reserve(a->size());
    for (auto& e : *a) out.push_back(Remap(e, m));
    return out;
  }
  if (auto* rec = std::get_if<FieldRecord>(&v.v)) {
    FieldRecord out;
    for (auto& [k, e] : *rec) out.emplace_back(k, Remap(e, m));
    return out;
  }
  return v;
}

// Builds the bare tree and records each source and copy in the map. Field values are not copied
// here, because a field may refer to an object that has not been copied yet.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CopyMap& m,
                                      std::vector<CopiedComponent>& pairs) {
  auto copy = WorldAccess::NewObject(src.Name());
  copy->SetTag(src.Tag());
  WorldAccess::SetActiveSelf(*copy, src.ActiveSelf());
  copy->GetTransform().CopyValuesFrom(src.GetTransform());
  m.map[&src] = copy.get();
  auto& reg = ComponentRegistry::Instance();
  for (int i = 0; i < src.ComponentCount(); ++i) {
    const Component* sc = src.ComponentAt(i);
    // Leaves out a component that is being destroyed on its own. If the whole object is marked,
    // all its components are marked too, and they are still copied.
    if (sc->IsMarkedForDestroy() && src.InWorld() && !src.IsMarkedForDestroy()) continue;
    const ClassInfo* info = reg.FindByType(typeid(*sc));
    if (!info || !info->factory) {
      Log::Warning("Clone: component type " + sc->TypeName() + " on " + src.Path() +
                   " is not registered and is not copied");
      continue;
    }
    std::unique_ptr<Component> cc = info->factory();
    WorldAccess::SetEnabledRaw(*cc, sc->Enabled());
    m.map[sc] = cc.get();
    pairs.push_back({sc, cc.get(), info});
    WorldAccess::AppendComponent(*copy, std::move(cc));
  }
  for (int i = 0; i < src.ChildCount(); ++i) {
    const SceneObject* sch = src.Child(i);
    auto ch = CopyTree(*sch, m, pairs);
    // The raw pointer is taken first because the same call moves ch away.
    SceneObject* raw = ch.get();
    WorldAccess::AttachChild(*raw, copy.get(), std::move(ch), false);
  }
  return copy;
}

}  // namespace

// The order matters: build the tree, fill the fields, attach, place, enter the world, then
// activate. OnCreate and OnEnable of an active copy run before this returns.
SceneObject* Clone(const SceneObject& source, SceneObject* parent, Placement placement) {
  Runtime::AssertMainThread("Clone");
  CopyMap m;
  std::vector<CopiedComponent> pairs;
  std::unique_ptr<SceneObject> copy = CopyTree(source, m, pairs);
  // Only the top object is renamed, so "Coin" becomes "Coin(Clone)" and its children keep their
  // names.
  copy->SetName(source.Name() + "(Clone)");
  // Every field is set before the first creation step runs, so creation sees injected objects.
  auto& reg = ComponentRegistry::Instance();
  for (auto& [sc, cc, info] : pairs) {
    for (const FieldInfo* f : reg.AllFields(*info)) {
      FieldValue v = f->get(static_cast<const void*>(sc));
      if (!f->set(static_cast<void*>(cc), Remap(v, m)))
        Log::Warning("Clone: field " + f->name + " of " + info->name + " could not be copied");
    }
  }
  Vector3 worldPos = source.GetTransform().Position();
  Quaternion worldRot = source.GetTransform().Rotation();
  Vector3 worldScale = source.GetTransform().LossyScale();
  SceneObject* raw = copy.get();
  bool inWorld = parent ? parent->InWorld() : true;
  WorldAccess::AttachChild(*raw, parent, std::move(copy), false);
  // Otherwise the copied local values stand and are read relative to the new parent.
  if (placement == Placement::KeepWorld) {
    Transform& t = raw->GetTransform();
    t.SetRotation(worldRot);
    Vector3 ps = parent ? parent->GetTransform().LossyScale() : Vector3{1, 1, 1};
    Vector3 ls = t.LocalScale();
    // Dividing by the parent's scale keeps the size in the world: a world scale of 6 under a
    // parent scaled by 2 gives a local 3. An axis where the parent's scale is 0 keeps its local
    // value, avoiding a division by zero.
    t.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : ls.x, ps.y != 0 ? worldScale.y / ps.y : ls.y,
                     ps.z != 0 ? worldScale.z / ps.z : ls.z});
    t.SetPosition(worldPos);
  }
  if (inWorld) WorldAccess::EnterWorld(*raw);
  // The copy has never been active, so it passes false, and an active copy goes through Activate.
  // Under a template parent only the flags are set.
  WorldAccess::RefreshActivity(*raw, false);
  return raw;
}

}  // namespace engine
