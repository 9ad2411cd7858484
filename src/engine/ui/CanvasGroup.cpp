#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Any program that uses widgets gets them registered by name (templates and scenes build them) and
// their frame steps plugged in, without an explicit install; Install runs once.
[[maybe_unused]] static const bool kUiInstalled = (UiSystem::Install(), true);

namespace {

// Calls fn on every enabled group from the object up; stops after a group that ignores its parents
// or when fn returns false.
template <class Fn>
void ForGroups(const SceneObject& object, Fn fn) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto* g : o->GetAll<CanvasGroup>()) {
      if (!g->Enabled() || g->IsMarkedForDestroy()) continue;
      if (!fn(*g)) return;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
  float a = 1;
  ForGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    if (!g.interactable) ok = false;
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksHitsAt(const SceneObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    if (!g.blocksHits) ok = false;
    return ok;
  });
  return ok;
}

void CanvasGroup::Register() {
  ComponentRegistry::Instance()
      .Register<CanvasGroup>("CanvasGroup", "Component")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksHits", &CanvasGroup::blocksHits)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
