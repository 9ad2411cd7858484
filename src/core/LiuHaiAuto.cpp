#include "core/LiuHaiAuto.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace bingo {

bool LiuHaiAuto::IsLiuHai() {
  const int height = engine::Screen::Height();
  return height > 0 && static_cast<double>(engine::Screen::Width()) / height >= 2.0;
}

void LiuHaiAuto::OnStart() {
  if (hasChange) return;
  hasChange = true;
  if (!IsLiuHai()) return;
  auto& t = Object().GetTransform();
  auto p = t.LocalPosition();
  t.SetLocalPosition({p.x + 60, p.y, p.z});
}

}  // namespace bingo
