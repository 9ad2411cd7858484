// A scrolling view: content moved inside a viewport by drags, inertia, the wheel and the normalised
// position. Dragging moves the content by the pointer's movement since the press (the threshold
// movement is not lost) in the viewport's units, i.e. divided by the canvas scale. Inertia runs on
// unscaled time: velocity x rate^delta each frame, stopping below 1 unit per second; clamped movement
// stops the velocity at a bound.
#pragma once

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/base/MathTypes.h"
#include "engine/ui/PointerEvents.h"
#include "engine/base/Ref.h"

namespace engine {

class Scrollbar;
class SceneObject;

// Integer values are what scripts pass; keep the order.
enum class MovementType : int { Unrestricted = 0, Clamped = 1 };

class ScrollPanel : public Behaviour, public PointerHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // its own rect when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  bool dragEnabled = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;
  Vector2 velocity;

  // 0 at the left or bottom, 1 at the right or top.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }

  uint32_t HandledKinds() const override;
  void OnBeginDrag(PointerEventData& d) override;
  void OnDrag(PointerEventData& d) override;
  void OnEndDrag(PointerEventData& d) override;
  void OnScroll(PointerEventData& d) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  static void Register();

 private:
  SceneObject* View() const;
  // Content and view bounds in the view's own space.
  bool Bounds(Rect& view, Rect& contentBounds) const;
  Vector2 ContentPosition() const;  // in the view's space
  // Moves the content to the position (view space), clamping when asked; returns the clamping offset.
  Vector2 SetContentPosition(Vector2 p, bool clamp);
  Vector2 ClampOffset(Vector2 delta) const;
  void SetNormalizedAxis(int axis, float v);
  void Moved();
  void Link();
  void Unlink();

  bool dragging_ = false;
  Vector2 dragStartContent;
  Vector2 dragStartPointer;
  Vector2 lastFramePosition;
  bool haveLastFrame_ = false;
  bool syncing_ = false;
  uint64_t linkedH_ = 0, linkedV_ = 0;
  int listenerH_ = 0, listenerV_ = 0;
};

}  // namespace engine
