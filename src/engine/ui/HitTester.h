// Gives hits for the graphics whose nearest canvas is the canvas on this object. A canvas without
// one (a nested canvas included) gets no hits.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

struct HitResult {
  Ref<SceneObject> object;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  bool overlay = true;
  int sortOrder = 0;
  int depth = 0;  // depth-first order over the world; higher lies on top within one canvas
  Vector2 screenPosition;
};

class HitTester : public Component {
 public:
  // Front to back, for this object's canvas only.
  std::vector<HitResult> HitList(Vector2 screenPos) const;

  // Front to back over every canvas with a hit tester (or over one canvas when given).
  static std::vector<HitResult> Collect(Vector2 screenPos, const Canvas* only = nullptr);
  // Whether the object's graphic may take hits at all: active, enabled hit target, a hit tester on its
  // nearest canvas, and no canvas group above with blocksHits off.
  static bool Eligible(const Graphic& graphic);
  static void Register();
};

}  // namespace engine
