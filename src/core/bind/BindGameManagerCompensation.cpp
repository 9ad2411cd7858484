// GameManager's compensation subtraction for scripts: on the instance, as scripts call the root
// object's operations, and on the class, since it needs no root object.
#include "core/GameManager.h"
#include "core/bind/CoreBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindGameManagerCompensation(Bindings& b) {
  b.Class<GameManager, engine::Behaviour>("GameManager")
      .Method("ResetUserCompensateNum", [](GameManager&) { GameManager::ResetUserCompensateNum(); })
      .Static("ResetUserCompensateNum", [] { GameManager::ResetUserCompensateNum(); });
}

}  // namespace bingo
