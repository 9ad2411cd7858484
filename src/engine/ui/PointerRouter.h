// Routes pointer, touch and wheel events to the topmost widget. On press, the press target is the
// first object up the top hit's parent chain that handles pointer-down, the click candidate the first
// that handles click. After 10 pixels of movement the first that handles drag gets begin-drag, drag on
// every move and end-drag on release; a drag taken by another object sends pointer-up to the press
// target at once and cancels the click. On release, pointer-up goes to the press target, then click
// to the candidate when it is on the chain of the top hit under the release point. Events never reach
// a destroyed or dying object, even when an earlier handler of the same event destroyed it.
#pragma once

#include <vector>

#include "engine/ui/HitTester.h"
#include "engine/base/MathTypes.h"
#include "engine/ui/PointerEvents.h"
#include "engine/base/Ref.h"

namespace engine {

class SceneObject;

class PointerRouter {
 public:
  static constexpr float kDragThreshold = 10;

  // Front to back over all canvases.
  static std::vector<HitResult> HitList(Vector2 screenPos);
  // Runs one kind on that object only (every handling component, no bubbling); false when none ran.
  static bool Execute(SceneObject* object, PointerKind kind, PointerEventData& data);
  // The first object from this one up that handles the kind; null when none.
  static SceneObject* FindHandler(SceneObject* object, PointerKind kind);

  // Called by Input in the input phase, in injection order.
  static void Press(int pointerId, int button, Vector2 pos);
  static void Move(int pointerId, Vector2 pos);
  static void Release(int pointerId, Vector2 pos, bool cancelled = false);
  static void Scroll(Vector2 pos, Vector2 delta);
  static void Submit();

  // The object a press last went to (submit goes there).
  static SceneObject* Selected();
  static void Reset();
};

}  // namespace engine
