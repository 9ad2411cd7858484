// Pointer event kinds, their data, and the handler interface that components implement to take
// them. A component declares the kinds it handles; the router delivers a kind to every handling
// component of the object it finds.
#pragma once

#include <cstdint>

#include "engine/ui/HitTester.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"

namespace engine {

class SceneObject;

// Integer values are what scripts pass; keep the order.
enum class PointerKind : int { Down = 0, Up, Click, BeginDrag, Drag, EndDrag, Scroll, Submit };
inline constexpr int kPointerKindCount = 8;
constexpr uint32_t KindBit(PointerKind k) { return 1u << static_cast<int>(k); }
const char* PointerKindName(PointerKind k);

struct PointerEventData {
  Vector2 position;
  Vector2 delta;  // movement since the last event of this pointer
  Vector2 pressPosition;
  int pointerId = -1;  // fingers from 0; the mouse buttons -1, -2, -3
  int button = 0;
  int clickCount = 0;
  Vector2 scrollDelta;
  HitResult currentHit;
  HitResult pressHit;
  Ref<SceneObject> pressObject;
  Ref<SceneObject> dragObject;
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // KindBit values or-ed together.
  virtual uint32_t HandledKinds() const = 0;
  // A handler that keeps taking events while its component is disabled (and then ignores them), so
  // that it swallows what would otherwise reach its parents.
  virtual bool TakesEventsWhenDisabled() const { return false; }

  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  virtual void OnSubmit(PointerEventData&) {}
};

}  // namespace engine
