/*
 * Moves a content rect inside a view rect in answer to drags, the wheel, two scrollbars and
 * leftover speed. Each of these ends in SetContentPosition, which works in the view's local space,
 * holds disabled axes still, clamps on request and calls Moved. Moved updates the bars and tells
 * the listeners, with syncing_ stopping panel and bars from answering each other. OnFrame measures
 * speed during a drag and glides on with it afterwards.
 */
#include "engine/ui/ScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiMath.h"

namespace engine {

SceneObject* ScrollPanel::View() const {
  SceneObject* v = viewport.Get();
  return v ? v : &Object();
}

// Both rects are in the view's local space; the content's corners are boxed there, so turned or
// scaled content still gives an upright rect.
bool ScrollPanel::Bounds(Rect& view, Rect& bounds) const {
  SceneObject* c = content.Get();
  SceneObject* v = View();
  if (!c || !c->GetTransform().HasUiRect() || !v->GetTransform().HasUiRect()) return false;
  view = v->GetTransform().RectInSelf();
  Affine inv = v->GetTransform().WorldMatrix().Inverse();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const auto& w : c->GetTransform().WorldCorners()) {
    Vector3 p = inv.Apply(w);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  bounds = {minX, minY, maxX - minX, maxY - minY};
  // Content smaller than the view counts as view-sized around its pivot, so it never drifts.
  Vector2 pivot = c->GetTransform().Pivot();
  if (bounds.width < view.width) {
    float extra = view.width - bounds.width;
    bounds.x -= extra * pivot.x;
    bounds.width = view.width;
  }
  // For a view 300 high and content 100 high with pivot y 1, the box grows by 200 at its minimum
  // and its maximum edge stays put.
  if (bounds.height < view.height) {
    float extra = view.height - bounds.height;
    bounds.y -= extra * pivot.y;
    bounds.height = view.height;
  }
  return true;
}

Vector2 ScrollPanel::ContentPosition() const {
  SceneObject* c = content.Get();
  if (!c) return {};
  Vector3 p = View()->GetTransform().InverseTransformPoint(c->GetTransform().Position());
  return {p.x, p.y};
}

// Returns what must be added to delta to keep the view covered. With a view from 0 to 100 and
// content from 0 to 300, a delta of 20 gives -20, and a delta of -250 puts the far edge at 50 and
// gives 50.
Vector2 ScrollPanel::ClampOffset(Vector2 delta) const {
  Vector2 off;
  if (movementType != MovementType::Clamped) return off;
  Rect v, c;
  if (!Bounds(v, c)) return off;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float mn = c.min()[a] + delta[a];
    float mx = (a == 0 ? c.xMax() : c.yMax()) + delta[a];
    float vmin = v.min()[a], vmax = a == 0 ? v.xMax() : v.yMax();
    // The tolerance keeps rounding errors from counting as an edge hit, which would stop a glide
    // in OnFrame.
    if (mn > vmin + 0.001f)
      off[a] = vmin - mn;
    else if (mx < vmax - 0.001f)
      off[a] = vmax - mx;
  }
  return off;
}

Vector2 ScrollPanel::SetContentPosition(Vector2 p, bool clamp) {
  SceneObject* c = content.Get();
  if (!c) return {};
  Vector2 current = ContentPosition();
  if (!horizontal) p.x = current.x;
  if (!vertical) p.y = current.y;
  Vector2 off = clamp ? ClampOffset(p - current) : Vector2{};
  p = p + off;
  if (p == current) return off;
  Transform& view = View()->GetTransform();
  Vector3 local = view.InverseTransformPoint(c->GetTransform().Position());
  c->GetTransform().SetPosition(view.TransformPoint({p.x, p.y, local.z}));
  Moved();
  return off;
}

// 0 means the minimum edges meet, 1 the maximum edges. For a view from 0 to 100 and content from
// -50 to 250, 200 is hidden and 50 of it lies before the view, giving 0.25.
Vector2 ScrollPanel::NormalizedPosition() const {
  Rect v, c;
  if (!Bounds(v, c)) return {};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = c.size()[a] - v.size()[a];
    float offset = v.min()[a] - c.min()[a];
    out[a] = hidden > 0.001f ? offset / hidden : (offset > 0.001f ? 1.0f : 0.0f);
  }
  return out;
}

// Reverses NormalizedPosition: with 200 hidden, 0.25 puts the content's minimum 50 before the
// view's. The move is not clamped, so values outside 0 to 1 go past the edges.
void ScrollPanel::SetNormalizedAxis(int axis, float value) {
  Rect v, c;
  if (!Bounds(v, c) || std::isnan(value)) return;
  float hidden = c.size()[axis] - v.size()[axis];
  float targetMin = v.min()[axis] - value * hidden;
  Vector2 p = ContentPosition();
  p[axis] += targetMin - c.min()[axis];
  bool h = horizontal, vt = vertical;
  // The setter moves the named axis whatever the drag flags say.
  horizontal = axis == 0 ? true : h;
  vertical = axis == 1 ? true : vt;
  SetContentPosition(p, false);
  horizontal = h;
  vertical = vt;
}

void ScrollPanel::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}

void ScrollPanel::Moved() {
  Vector2 n = NormalizedPosition();
  // While a scrollbar's own change is being applied, syncing_ is already set and the bars are not
  // written back; onValueChanged still fires.
  if (!syncing_) {
    syncing_ = true;
    Rect v, c;
    bool have = Bounds(v, c);
    if (Scrollbar* b = horizontalScrollbar.Get()) {
      if (have && c.width > 0) b->SetSize(v.width / c.width);
      b->SetValue(n.x);
    }
    if (Scrollbar* b = verticalScrollbar.Get()) {
      if (have && c.height > 0) b->SetSize(v.height / c.height);
      b->SetValue(n.y);
    }
    syncing_ = false;
  }
  onValueChanged.Invoke(n);
}

uint32_t ScrollPanel::HandledKinds() const {
  uint32_t kinds = KindBit(PointerKind::Scroll);
  // Without these bits the router looks for a drag handler further up; the wheel is still taken.
  if (dragEnabled) kinds |= KindBit(PointerKind::BeginDrag) | KindBit(PointerKind::Drag) | KindBit(PointerKind::EndDrag);
  return kinds;
}

void ScrollPanel::OnBeginDrag(PointerEventData& d) {
  if (!dragEnabled || !IsActiveAndEnabled() || !content) return;
  Transform& view = View()->GetTransform();
  auto local = UiMath::ScreenToLocalInRect(view, d.pressPosition, UiMath::CameraFor(view));
  if (!local) return;
  velocity = {};
  dragging_ = true;
  dragStartPointer = *local;
  dragStartContent = ContentPosition();
}

void ScrollPanel::OnDrag(PointerEventData& d) {
  if (!dragging_ || !dragEnabled || !IsActiveAndEnabled()) return;
  Transform& view = View()->GetTransform();
  auto local = UiMath::ScreenToLocalInRect(view, d.position, UiMath::CameraFor(view));
  if (!local) return;
  // Computed from the drag's start, not step by step: after pulling 50 past a clamped edge, 30
  // back still leaves the content there.
  SetContentPosition(dragStartContent + (*local - dragStartPointer), true);
}

void ScrollPanel::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollPanel::OnScroll(PointerEventData& d) {
  if (!IsActiveAndEnabled() || !content) return;
  Vector2 delta = d.scrollDelta;
  // Wheel notches count up as positive; content moves down to show what lies above.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  StopMovement();
  SetContentPosition(ContentPosition() + delta * scrollSensitivity, true);
}

// Runs every frame as well, so bars swapped at run time are picked up; comparing ids ends the
// usual call early. Id 0 stands for no bar.
void ScrollPanel::Link() {
  Scrollbar* h = horizontalScrollbar.Get();
  Scrollbar* v = verticalScrollbar.Get();
  uint64_t hid = h ? h->Id() : 0, vid = v ? v->Id() : 0;
  if (hid == linkedH_ && vid == linkedV_) return;
  Unlink();
  Ref<ScrollPanel> self(this);
  if (h)
    listenerH_ = h->onValueChanged.Add(this, [self](float value) {
      if (ScrollPanel* p = self.Get(); p && !p->syncing_) {
        p->syncing_ = true;
        p->SetNormalizedAxis(0, value);
        p->syncing_ = false;
      }
    });
  if (v)
    listenerV_ = v->onValueChanged.Add(this, [self](float value) {
      if (ScrollPanel* p = self.Get(); p && !p->syncing_) {
        p->syncing_ = true;
        p->SetNormalizedAxis(1, value);
        p->syncing_ = false;
      }
    });
  linkedH_ = hid;
  linkedV_ = vid;
}

void ScrollPanel::Unlink() {
  // The stored ids still name the bars that were linked, even after the fields point elsewhere; a
  // destroyed bar resolves to null.
  if (Scrollbar* h = Ref<Scrollbar>::FromId(linkedH_).Get()) h->onValueChanged.Remove(listenerH_);
  if (Scrollbar* v = Ref<Scrollbar>::FromId(linkedV_).Get()) v->onValueChanged.Remove(listenerV_);
  linkedH_ = linkedV_ = 0;
  listenerH_ = listenerV_ = 0;
}

void ScrollPanel::OnEnable() {
  Link();
  // Otherwise the first dragged frame would measure speed from a position stored before the panel
  // was disabled.
  haveLastFrame_ = false;
}

void ScrollPanel::OnDisable() {
  Unlink();
  dragging_ = false;
  velocity = {};
}

void ScrollPanel::OnFrame() {
  Link();
  double dt = Time::UnscaledDelta();
  // A zero step would divide by zero in the speed below.
  if (!content || dt <= 0) return;
  Vector2 pos = ContentPosition();
  if (dragging_) {
    // Only the last frame counts: 5 units in 0.02 seconds gives 250 per second, and a pointer held
    // still gives 0.
    if (haveLastFrame_) velocity = (pos - lastFramePosition) * static_cast<float>(1.0 / dt);
  } else if (velocity.x != 0 || velocity.y != 0) {
    if (!inertia) {
      velocity = {};
    } else {
      for (int a = 0; a < 2; ++a) {
        // The power makes the decay independent of frame rate: a rate of 0.25 leaves half the
        // speed after half a second.
        velocity[a] *= static_cast<float>(std::pow(static_cast<double>(decelerationRate), dt));
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
      }
      if (!horizontal) velocity.x = 0;
      if (!vertical) velocity.y = 0;
      Vector2 off = SetContentPosition(pos + velocity * static_cast<float>(dt), movementType == MovementType::Clamped);
      // A nonzero correction means that axis reached an edge, so its glide ends while the other
      // axis goes on.
      for (int a = 0; a < 2; ++a)
        if (off[a] != 0) velocity[a] = 0;
    }
  }
  lastFramePosition = ContentPosition();
  haveLastFrame_ = true;
}

void ScrollPanel::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<MovementType>({{"Unrestricted", 0}, {"Clamped", 1}});
  // normalizedPosition is not stored: reading computes it from the rects, writing moves the
  // content.
  r.Register<ScrollPanel>("ScrollPanel", "Behaviour")
      .Field("content", &ScrollPanel::content)
      .Field("viewport", &ScrollPanel::viewport)
      .Field("horizontal", &ScrollPanel::horizontal)
      .Field("vertical", &ScrollPanel::vertical)
      .Field("movementType", &ScrollPanel::movementType)
      .Field("inertia", &ScrollPanel::inertia)
      .Field("decelerationRate", &ScrollPanel::decelerationRate)
      .Field("scrollSensitivity", &ScrollPanel::scrollSensitivity)
      .Field("dragEnabled", &ScrollPanel::dragEnabled)
      .Field("horizontalScrollbar", &ScrollPanel::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollPanel::verticalScrollbar)
      .Field("velocity", &ScrollPanel::velocity)
      .Property<Vector2>("normalizedPosition", [](const ScrollPanel& p) { return p.NormalizedPosition(); },
                         [](ScrollPanel& p, Vector2 v) { p.SetNormalizedPosition(v); })
      .Operation("StopMovement", &ScrollPanel::StopMovement);
}

}  // namespace engine
