#include "engine/ui/HitTester.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Camera.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiMath.h"

namespace engine {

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

namespace {

// Which of the hit test's roles a component's type plays, found once per type. Canvas, CanvasGroup,
// HitTester and Graphic derive from Component alone, so a static downcast is exact.
struct Roles {
  bool canvas = false, group = false, graphic = false, tester = false;
};

Roles RolesOf(Component* c) {
  static std::vector<std::pair<const std::type_info*, Roles>> cache;
  const std::type_info* type = &typeid(*c);
  for (const auto& [t, r] : cache)
    if (t == type) return r;
  Roles r;
  r.canvas = dynamic_cast<Canvas*>(c) != nullptr;
  r.group = dynamic_cast<CanvasGroup*>(c) != nullptr;
  r.graphic = dynamic_cast<Graphic*>(c) != nullptr;
  r.tester = dynamic_cast<HitTester*>(c) != nullptr;
  cache.emplace_back(type, r);
  return r;
}

// What the traversal carries down a canvas tree, so each object is looked at once.
struct HitContext {
  Canvas* canvas = nullptr;
  bool tester = false;   // the nearest canvas has an enabled hit tester
  bool blocked = false;  // a canvas group above lets hits through
  int sortOrder = 0;
  // While every object so far faces the view (no rotation), the point is carried in the parent's
  // space and each level costs a subtraction and a division; otherwise the full world matrix is used.
  bool axial = false;
  Vector2 point;     // in the parent's space, when axial
  Rect parentRect;   // the parent's rect in its own space ({} without one)
};

struct HitWalk {
  Vector2 screen;
  Camera* camera = nullptr;
  const Canvas* only = nullptr;
  int index = 0;
  std::vector<HitResult>* out = nullptr;

  static Rect OwnRect(const Transform& t, const Rect& parent) {
    if (!t.HasUiRect()) return {};
    Vector2 size = Vector2::Scale(t.AnchorMax() - t.AnchorMin(), parent.size()) + t.SizeDelta();
    return {-t.Pivot().x * size.x, -t.Pivot().y * size.y, size.x, size.y};
  }

  static Vector2 LocalPosition(const Transform& t, const Rect& parent) {
    if (!t.HasUiRect()) {
      Vector3 p = t.LocalPosition();
      return {p.x, p.y};
    }
    Vector2 pmin = parent.min(), psize = parent.size();
    Vector2 amin = pmin + Vector2::Scale(t.AnchorMin(), psize);
    Vector2 amax = pmin + Vector2::Scale(t.AnchorMax(), psize);
    return amin + Vector2::Scale(t.Pivot(), amax - amin) + t.AnchoredPosition();
  }

  // The screen point in the object's own space through its full world matrix; false when the view
  // runs along the object's plane.
  bool FullLocal(const Transform& t, Vector2& local, bool& axial) const {
    bool along = false;
    auto p = UiMath::ScreenToLocalInRect(t, screen, camera, &along);
    if (!p) return false;
    local = *p;
    axial = along;
    return true;
  }

  [[gnu::always_inline]] inline void Visit(SceneObject& o, const HitContext& parent, bool isRoot) {
    if (!o.ActiveSelf() || o.IsMarkedForDestroy()) return;
    ++index;
    // Where the point falls comes first: it needs nothing from the components, and a leaf the point
    // misses (nearly every object of a tap) then costs no component scan.
    const Transform& t = o.GetTransform();
    Rect rect = isRoot ? t.RectInSelf() : OwnRect(t, parent.parentRect);
    Vector2 local;
    bool axial = false;
    if (parent.axial && t.LocalRotation() == Quaternion::Identity()) {
      Vector3 s = t.LocalScale();
      if (s.x == 0 || s.y == 0) return;  // collapsed: nothing below can be hit
      Vector2 lp = LocalPosition(t, parent.parentRect);
      local = {(parent.point.x - lp.x) / s.x, (parent.point.y - lp.y) / s.y};
      axial = true;
    } else if (!FullLocal(t, local, axial)) {
      return;
    }
    const bool inside = t.HasUiRect() && local.x >= rect.xMin() && local.x <= rect.xMax() &&
                        local.y >= rect.yMin() && local.y <= rect.yMax();
    const int childCount = o.ChildCount();
    if (!inside && childCount == 0) return;
    Enter(o, parent, isRoot, rect, local, axial, inside, childCount);
  }

  // Kept out of line so that the cull above inlines into the parent's loop over its children.
  [[gnu::noinline]] void Enter(SceneObject& o, const HitContext& parent, bool isRoot, const Rect& rect,
                               Vector2 local, bool axial, bool inside, int childCount) {
    // Copied only past the cull: the copy per child is what a by-value context used to cost.
    HitContext ctx = parent;

    Graphic* graphic = nullptr;
    const int n = o.ComponentCount();
    for (int i = 0; i < n; ++i) {
      Component* c = o.ComponentAt(i);
      const Roles roles = RolesOf(c);
      if (roles.canvas) {
        auto* canvas = static_cast<Canvas*>(c);
        if (!canvas->Enabled() && !isRoot) continue;
        if (!isRoot) ctx.sortOrder = canvas->overrideSorting ? canvas->sortingOrder : ctx.sortOrder;
        ctx.canvas = canvas;
        ctx.tester = false;
        for (int k = 0; k < n; ++k) {
          Component* other = o.ComponentAt(k);
          if (RolesOf(other).tester && other->Enabled() && !other->IsMarkedForDestroy()) ctx.tester = true;
        }
      } else if (roles.group) {
        auto* group = static_cast<CanvasGroup*>(c);
        if (!group->Enabled() || group->IsMarkedForDestroy()) continue;
        ctx.blocked = (group->ignoreParentGroups ? false : ctx.blocked) || !group->blocksHits;
      } else if (roles.graphic && !graphic) {
        graphic = static_cast<Graphic*>(c);
      }
    }

    // Only the first graphic of an object counts, as a renderer draws one per object.
    if (inside && graphic && ctx.tester && !ctx.blocked && graphic->Enabled() && !graphic->IsMarkedForDestroy() &&
        graphic->HitTarget() && (!only || ctx.canvas == only)) {
      HitResult h;
      h.object = Ref<SceneObject>(&o);
      h.graphic = Ref<Graphic>(graphic);
      h.canvas = Ref<Canvas>(ctx.canvas);
      h.overlay = camera == nullptr;
      h.sortOrder = ctx.sortOrder;
      h.depth = index;
      h.screenPosition = screen;
      out->push_back(h);
    }
    if (childCount == 0) return;
    ctx.axial = axial;
    ctx.point = local;
    ctx.parentRect = rect;
    for (int i = 0; i < childCount; ++i) Visit(*o.Child(i), ctx, false);
  }
};

// Depth-first world order of an object: survivors after the scene, then sibling indices from the root.
std::vector<int> OrderKey(const SceneObject& o) {
  std::vector<int> key;
  for (const SceneObject* p = &o; p; p = p->Parent()) key.push_back(p->GetTransform().SiblingIndex());
  key.push_back(o.IsSurvivor() ? 1 : 0);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

std::vector<HitResult> HitTester::Collect(Vector2 screenPos, const Canvas* only) {
  std::vector<HitResult> hits;
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (Canvas* c : Canvas::All())
    if (c->IsActiveAndEnabled() && c->Object().InWorld() && c->IsRoot()) roots.emplace_back(OrderKey(c->Object()), c);
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  HitWalk walk;
  walk.screen = screenPos;
  walk.only = only;
  walk.out = &hits;
  for (auto& [key, canvas] : roots) {
    HitContext ctx;
    ctx.sortOrder = canvas->sortingOrder;
    // Groups above a root canvas still count.
    const SceneObject* parent = canvas->Object().Parent();
    ctx.blocked = parent && !CanvasGroup::BlocksHitsAt(*parent);
    walk.camera = canvas->EffectiveCamera();
    walk.Visit(canvas->Object(), ctx, true);
  }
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
