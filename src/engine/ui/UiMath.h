// Screen and rect coordinates. With no camera, world units are taken as screen pixels (overlay
// canvases); with one, the point is cast along the camera's view onto the rect's plane.
#pragma once

#include <optional>

#include "engine/base/MathTypes.h"

namespace engine {

class Camera;
class Transform;

class UiMath {
 public:
  // The point in the rect's own space (x and y; relative to its pivot); nullopt when the view runs
  // parallel to the rect's plane.
  // viewAlongNormal, when given, tells whether the view runs straight along the rect's normal (no
  // tilt in its own space), which lets hit tests treat its children without a full matrix.
  static std::optional<Vector2> ScreenToLocalInRect(const Transform& rect, Vector2 screenPoint, const Camera* camera,
                                                    bool* viewAlongNormal = nullptr);
  static bool RectContainsScreenPoint(const Transform& rect, Vector2 screenPoint, const Camera* camera);
  static Vector2 WorldToScreen(const Camera* camera, Vector3 world);
  // The camera that shows this object: its canvas's camera in camera mode, else none.
  static Camera* CameraFor(const Transform& t);
};

}  // namespace engine
