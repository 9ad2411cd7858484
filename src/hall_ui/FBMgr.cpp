/*
 * Registers FBMgr by name once, with no fields or operations to expose.
 */
#include "hall_ui/FBMgr.h"

#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void FBMgr::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("FBMgr")) return;
  registry.Register<FBMgr>("FBMgr", "Behaviour");
}

}  // namespace bingo
