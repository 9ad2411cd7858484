// An orthographic camera: its position and rotation come from its transform; the view is
// 2 x orthographicSize world units high and as wide as the screen's aspect makes it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  bool main = false;
  float depth = 0;

  // z of a screen point is the distance in front of the camera.
  Vector3 ScreenToWorld(Vector3 screen) const;
  Vector3 WorldToScreen(Vector3 world) const;
  // World units per screen pixel.
  float UnitsPerPixel() const;
  Vector3 Forward() const;

  // The first enabled camera on an active object with its main flag set; null when none.
  static Camera* Main();
  static void Register();
};

}  // namespace engine
