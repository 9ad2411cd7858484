/*
 * Finds the UI objects under a screen point, front-most first. Collect walks one canvas's subtree
 * or the whole world, passes graphics through Eligible, tests the rectangle of those that remain
 * against the point, and sorts the hits. HitList is the member entry, which limits the walk to the
 * canvas on its own object.
 */
#include "engine/HitTester.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Graphic.h"
#include "engine/SceneObject.h"
#include "engine/UiMath.h"

namespace engine {

// The tester looked up is the one on the object of the graphic's own canvas, so a canvas without
// an enabled HitTester yields no hits even if another canvas has one.
bool HitTester::Eligible(const Graphic& g) {
  const SceneObject& o = g.Object();
  if (!o.ActiveInHierarchy() || o.IsMarkedForDestroy() || !g.Enabled() || g.IsMarkedForDestroy() || !g.HitTarget())
    return false;
  if (!o.GetTransform().HasUiRect()) return false;
  Canvas* canvas = g.GetCanvas();
  if (!canvas) return false;
  HitTester* tester = canvas->Object().Get<HitTester>();
  if (!tester || !tester->Enabled()) return false;
  return CanvasGroup::BlocksHitsAt(o);
}

std::vector<HitResult> HitTester::Collect(Vector2 screenPos, const Canvas* only) {
  std::vector<HitResult> hits;
  int index = 0;
  auto visit = [&](SceneObject& o) {
    // Counts visited objects whether or not they are hit, so depth follows the walk order.
    ++index;
    for (auto* g : o.GetAll<Graphic>()) {
      if (!Eligible(*g)) continue;
      Canvas* canvas = g->GetCanvas();
      if (only && canvas != only) continue;
      Canvas* root = canvas->RootCanvas();
      Camera* camera = root->EffectiveCamera();
      if (!UiMath::RectContainsScreenPoint(o.GetTransform(), screenPos, camera)) continue;
      HitResult h;
      h.object = Ref<SceneObject>(&o);
      h.graphic = Ref<Graphic>(g);
      h.canvas = Ref<Canvas>(canvas);
      h.overlay = camera == nullptr;
      h.sortOrder = canvas->EffectiveSortOrder();
      h.depth = index;
      h.screenPosition = screenPos;
      hits.push_back(h);
      break;  // one entry per object
    }
  };
  if (only) {
    SceneObject& root = only->Object();
    if (!root.ActiveInHierarchy()) return hits;
    visit(root);
    root.ForEachDescendant(visit);
  } else {
    SceneObject::ForEachInWorld(visit, false);
  }
  // Overlay hits precede camera hits whatever their sort order: overlay at 0 comes before camera
  // at 10. With equal order, depth 7 precedes depth 3.
  std::stable_sort(hits.begin(), hits.end(), [](const HitResult& a, const HitResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return a.depth > b.depth;
  });
  return hits;
}

std::vector<HitResult> HitTester::HitList(Vector2 screenPos) const {
  Canvas* canvas = Object().Get<Canvas>();
  if (!canvas) return {};
  return Collect(screenPos, canvas);
}

void HitTester::Register() { ComponentRegistry::Instance().Register<HitTester>("HitTester", "Component"); }

}  // namespace engine
