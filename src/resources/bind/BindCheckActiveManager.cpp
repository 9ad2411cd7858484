// CheckActiveManager for scripts: the live updater.
#include "resources/CheckActiveManager.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindCheckActiveManager(Bindings& b) {
  b.Class<CheckActiveManager, engine::Behaviour>("CheckActiveManager").StaticProperty("Instance", [] {
    return CheckActiveManager::Instance;
  });
}

}  // namespace bingo
