/*
 * Converts between screen pixels and world points for an orthographic view, and finds the main
 * camera. Both conversions use the factor from UnitsPerPixel and count x and y from the screen's
 * centre, so each undoes the other while that factor is not zero.
 */
#include "engine/ui/Camera.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

float Camera::UnitsPerPixel() const {
  int h = Screen::Height();
  // With orthographicSize 5 and a screen 720 pixels high, 10 / 720 gives about 0.0139 units per
  // pixel.
  return h > 0 ? 2 * orthographicSize / static_cast<float>(h) : 0;
}

Vector3 Camera::Forward() const { return GetTransform().Rotation() * Vector3{0, 0, 1}; }

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
  float k = UnitsPerPixel();
  Vector3 local{(screen.x - static_cast<float>(Screen::Width()) / 2) * k,
                (screen.y - static_cast<float>(Screen::Height()) / 2) * k, screen.z};
  return GetTransform().Position() + GetTransform().Rotation() * local;
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
  float k = UnitsPerPixel();
  Vector3 local = GetTransform().Rotation().Inverse() * (world - GetTransform().Position());
  // Without a usable factor the divisions below would give infinities or NaN; the depth needs no
  // factor and stays valid.
  if (k == 0) return {0, 0, local.z};
  return {local.x / k + static_cast<float>(Screen::Width()) / 2, local.y / k + static_cast<float>(Screen::Height()) / 2,
          local.z};
}

Camera* Camera::Main() {
  for (Camera* c : SceneObject::FindAll<Camera>())
    if (c->main && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::Register() {
  ComponentRegistry::Instance()
      .Register<Camera>("Camera", "Component")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("main", &Camera::main)
      .Field("depth", &Camera::depth);
}

}  // namespace engine
