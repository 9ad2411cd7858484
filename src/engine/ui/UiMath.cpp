/*
 * Converts between screen points, world points and a rect's own space. The hit check builds on the
 * ray cast in ScreenToLocalInRect, and callers get the matching camera from CameraFor; a null
 * camera means screen and world x and y are the same.
 */
#include "engine/ui/UiMath.h"

#include <cmath>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

std::optional<Vector2> UiMath::ScreenToLocalInRect(const Transform& rect, Vector2 screenPoint, const Camera* camera,
                                                   bool* viewAlongNormal) {
  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  Vector3 dir{0, 0, 1};
  if (camera) {
    origin = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    dir = camera->Forward();
  }
  Affine inv = rect.WorldMatrix().Inverse();
  Vector3 o = inv.Apply(origin);
  // Subtracting two transformed points cancels the translation and leaves a pure direction in rect
  // space.
  Vector3 d = inv.Apply(origin + dir) - o;
  if (viewAlongNormal) *viewAlongNormal = std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f;
  // A ray parallel to the plane has no single crossing, but one lying in the plane still yields
  // its origin.
  if (std::fabs(d.z) < 1e-9f) {
    if (std::fabs(o.z) < 1e-6f) return Vector2{o.x, o.y};
    return std::nullopt;
  }
  // Solves o.z + d.z * t = 0: with o.z = -5 and d.z = 1, t is 5. A negative t is accepted too.
  float t = -o.z / d.z;
  return Vector2{o.x + d.x * t, o.y + d.y * t};
}

bool UiMath::RectContainsScreenPoint(const Transform& rect, Vector2 screenPoint, const Camera* camera) {
  auto p = ScreenToLocalInRect(rect, screenPoint, camera);
  if (!p) return false;
  Rect r = rect.RectInSelf();
  // All four edges count as inside, so a point on an edge shared by two rects is in both.
  return p->x >= r.xMin() && p->x <= r.xMax() && p->y >= r.yMin() && p->y <= r.yMax();
}

Vector2 UiMath::WorldToScreen(const Camera* camera, Vector3 world) {
  if (!camera) return {world.x, world.y};
  Vector3 s = camera->WorldToScreen(world);
  return {s.x, s.y};
}

Camera* UiMath::CameraFor(const Transform& t) {
  Canvas* canvas = t.Object().GetInParents<Canvas>();
  return canvas ? canvas->RootCanvas()->EffectiveCamera() : nullptr;
}

}  // namespace engine
