/*
 * Turns raw presses, moves, releases, wheel steps and submits into calls on handler components.
 * Press picks the down, click and drag targets once and keeps them as Refs in a per-pointer entry;
 * Move and Release work from that entry, and Release removes it. Execute makes the handler calls
 * and rechecks its targets before each one, since handlers may change the scene. The state is one
 * function-local static shared by all pointers.
 */
#include "engine/ui/PointerRouter.h"

#include <cmath>
#include <map>

#include "engine/scene/Component.h"
#include "engine/base/FastCast.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The names are indexed by the enum value, so their order must follow PointerKind.
const char* PointerKindName(PointerKind k) {
  static const char* kNames[] = {"OnPointerDown", "OnPointerUp", "OnPointerClick", "OnBeginDrag",
                                 "OnDrag",        "OnEndDrag",   "OnScroll",       "OnSubmit"};
  return kNames[static_cast<int>(k)];
}

namespace {

struct PointerState {
  bool pressed = false;
  PointerEventData data;
  Ref<SceneObject> clickCandidate;
  Ref<SceneObject> dragCandidate;
  Vector2 lastPos;
};

struct RouterState {
  std::map<int, PointerState> pointers;
  Ref<SceneObject> selected;
  Vector2 lastPointer;
};

RouterState& State() {
  static RouterState s;
  return s;
}

bool Deliverable(const SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsMarkedForDestroy(); }

bool Takes(Component& c, PointerHandler& h, PointerKind kind) {
  if (c.IsMarkedForDestroy() || !(h.HandledKinds() & KindBit(kind))) return false;
  return c.Enabled() || h.TakesEventsWhenDisabled();
}

void Call(PointerHandler& h, PointerKind kind, PointerEventData& d) {
  switch (kind) {
    case PointerKind::Down: h.OnPointerDown(d); break;
    case PointerKind::Up: h.OnPointerUp(d); break;
    case PointerKind::Click: h.OnPointerClick(d); break;
    case PointerKind::BeginDrag: h.OnBeginDrag(d); break;
    case PointerKind::Drag: h.OnDrag(d); break;
    case PointerKind::EndDrag: h.OnEndDrag(d); break;
    case PointerKind::Scroll: h.OnScroll(d); break;
    case PointerKind::Submit: h.OnSubmit(d); break;
  }
}

HitResult Top(Vector2 pos) {
  auto hits = PointerRouter::HitList(pos);
  return hits.empty() ? HitResult{} : hits.front();
}

// Lets a click survive a release over a different child: a button's label and its icon both lead
// up to the button. A null top gives false.
bool OnChain(const SceneObject* candidate, const SceneObject* top) {
  for (const SceneObject* o = top; o; o = o->Parent())
    if (o == candidate) return true;
  return false;
}

}  // namespace

std::vector<HitResult> PointerRouter::HitList(Vector2 screenPos) { return HitTester::Collect(screenPos); }

bool PointerRouter::Execute(SceneObject* object, PointerKind kind, PointerEventData& data) {
  if (!Deliverable(object)) return false;
  // Targets are gathered before any handler runs, because a handler may add or remove components
  // and shift the indexes.
  std::vector<Ref<Component>> targets;
  for (int i = 0; i < object->ComponentCount(); ++i) {
    Component* c = object->ComponentAt(i);
    auto* h = FastCast<PointerHandler>(c);
    if (h && Takes(*c, *h, kind)) targets.emplace_back(c);
  }
  bool ran = false;
  Ref<SceneObject> guard(object);
  for (auto& ref : targets) {
    Component* c = ref.Get();
    // An earlier handler may have destroyed the object, this component or switched it off.
    if (!c || !guard || !Deliverable(guard.Get())) break;
    auto* h = FastCast<PointerHandler>(c);
    if (!h || !Takes(*c, *h, kind)) continue;
    Runtime::Invoke(c, PointerKindName(kind), [&] { Call(*h, kind, data); });
    ran = true;
  }
  return ran;
}

SceneObject* PointerRouter::FindHandler(SceneObject* object, PointerKind kind) {
  for (SceneObject* o = object; o; o = o->Parent()) {
    // An object that cannot take events does not end the search; its parents are still tried.
    if (!Deliverable(o)) continue;
    for (int i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      auto* h = FastCast<PointerHandler>(c);
      if (h && Takes(*c, *h, kind)) return o;
    }
  }
  return nullptr;
}

void PointerRouter::Press(int pointerId, int button, Vector2 pos) {
  // A press without a release first (a lost touch end) closes the old one as a cancel.
  if (auto it = State().pointers.find(pointerId); it != State().pointers.end() && it->second.pressed)
    Release(pointerId, it->second.lastPos, true);
  auto& st = State().pointers[pointerId];
  st = PointerState{};
  st.pressed = true;
  st.lastPos = pos;
  State().lastPointer = pos;
  PointerEventData& d = st.data;
  d.pointerId = pointerId;
  d.button = button;
  d.position = d.pressPosition = pos;
  d.currentHit = d.pressHit = Top(pos);
  SceneObject* top = d.currentHit.object.Get();
  // All three targets are fixed before the down handlers run, so what those handlers change cannot
  // redirect the later click or drag.
  SceneObject* pressTarget = FindHandler(top, PointerKind::Down);
  d.pressObject = Ref<SceneObject>(pressTarget);
  st.clickCandidate = Ref<SceneObject>(FindHandler(top, PointerKind::Click));
  st.dragCandidate = Ref<SceneObject>(FindHandler(top, PointerKind::Drag));
  d.clickCount = 1;
  // A press on nothing that handles down or click clears the selection, and Submit then does
  // nothing.
  State().selected = Ref<SceneObject>(pressTarget ? pressTarget : st.clickCandidate.Get());
  if (pressTarget) Execute(pressTarget, PointerKind::Down, d);
}

void PointerRouter::Move(int pointerId, Vector2 pos) {
  State().lastPointer = pos;
  auto it = State().pointers.find(pointerId);
  if (it == State().pointers.end() || !it->second.pressed) return;
  PointerState& st = it->second;
  PointerEventData& d = st.data;
  d.delta = pos - st.lastPos;
  d.position = pos;
  st.lastPos = pos;
  d.currentHit = Top(pos);
  if (!d.dragging && st.dragCandidate) {
    // Measured in a straight line from the press point, not per move: 6 across and 8 down gives 10
    // and starts the drag, however many small moves it took.
    Vector2 moved = pos - d.pressPosition;
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) >= kDragThreshold) {
      d.dragging = true;
      d.dragObject = st.dragCandidate;
      Execute(d.dragObject.Get(), PointerKind::BeginDrag, d);
      // pressObject is cleared after its early pointer-up so that Release does not send a second
      // one. When the same object takes press and drag, both it and the click candidate stay.
      if (d.pressObject.Get() != d.dragObject.Get()) {
        if (SceneObject* p = d.pressObject.Get()) Execute(p, PointerKind::Up, d);
        d.pressObject = nullptr;
        st.clickCandidate = nullptr;
      }
    }
  }
  if (d.dragging && d.dragObject) Execute(d.dragObject.Get(), PointerKind::Drag, d);
}

void PointerRouter::Release(int pointerId, Vector2 pos, bool cancelled) {
  auto it = State().pointers.find(pointerId);
  if (it == State().pointers.end() || !it->second.pressed) return;
  // The state leaves the map before any handler runs, so a handler that presses or resets this
  // pointer cannot disturb the rest of this release.
  PointerState st = std::move(it->second);
  State().pointers.erase(it);
  PointerEventData& d = st.data;
  d.delta = pos - st.lastPos;
  d.position = pos;
  d.currentHit = Top(pos);
  // A cancel drops only the click; pointer-up and end-drag still go out so handlers can finish.
  // The dragging flag stays true through pointer-up and click, which lets them tell a drag from a
  // tap.
  if (SceneObject* p = d.pressObject.Get()) Execute(p, PointerKind::Up, d);
  SceneObject* candidate = st.clickCandidate.Get();
  if (!cancelled && candidate && OnChain(candidate, d.currentHit.object.Get()))
    Execute(candidate, PointerKind::Click, d);
  if (d.dragging) {
    if (SceneObject* g = d.dragObject.Get()) Execute(g, PointerKind::EndDrag, d);
  }
}

void PointerRouter::Scroll(Vector2 pos, Vector2 delta) {
  PointerEventData d;
  d.position = pos;
  d.scrollDelta = delta;
  d.currentHit = Top(pos);
  if (SceneObject* target = FindHandler(d.currentHit.object.Get(), PointerKind::Scroll))
    Execute(target, PointerKind::Scroll, d);
}

void PointerRouter::Submit() {
  SceneObject* target = FindHandler(State().selected.Get(), PointerKind::Submit);
  if (!target) return;
  PointerEventData d;
  d.position = State().lastPointer;
  Execute(target, PointerKind::Submit, d);
}

SceneObject* PointerRouter::Selected() { return State().selected.Get(); }

// Pressed pointers are dropped without pointer-up or end-drag.
void PointerRouter::Reset() { State() = RouterState{}; }

}  // namespace engine
