/*
 * Narrows an object's scale on wide screens, once at creation unless hasChange is already set, and
 * again on each RefreshAutoScale.
 */
#include "core/AutoScale.h"

#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace bingo {

void AutoScale::OnCreate() {
  engine::Log::Info("AutoScale created on " + Object().Name());
  if (!hasChange) Apply();
}

void AutoScale::OnEnable() { engine::Log::Info("AutoScale enabled on " + Object().Name()); }

void AutoScale::RefreshAutoScale() { Apply(); }

void AutoScale::Apply() {
  hasChange = true;
  const int height = engine::Screen::Height();
  if (height <= 0) return;
  // In double, so that a screen of exactly 1.8:1 stays unscaled.
  const double ratio = static_cast<double>(engine::Screen::Width()) / height;
  if (!(ratio > 1.8)) return;
  // At 2400 x 1080 the ratio is 2.222 and f is 0.8; a second Apply multiplies again, leaving 0.64
  // of the first scale.
  const double f = (16.0 / 9.0) / ratio;
  auto& t = Object().GetTransform();
  auto s = t.LocalScale();
  t.SetLocalScale({static_cast<float>(s.x * f), static_cast<float>(s.y * f), s.z});
}

}  // namespace bingo
