#include "core/LiuHaiAuto.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/LuaCallVelkEngine.h"

namespace bingo {

bool LiuHaiAuto::IsLiuHai() { return LuaCallVelk::CheckIsLiuHai(); }

void LiuHaiAuto::OnStart() {
  if (hasChange) return;
  hasChange = true;
  if (!IsLiuHai()) return;
  auto& t = Object().GetTransform();
  auto p = t.LocalPosition();
  t.SetLocalPosition({p.x + 60, p.y, p.z});
}

}  // namespace bingo
