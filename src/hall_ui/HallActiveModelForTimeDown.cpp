/*
 * Registers the component type under its name once, later calls returning early; model is not
 * among the registered fields.
 */
#include "hall_ui/HallActiveModelForTimeDown.h"

#include "config/csvSystemUIBtnModel.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void HallActiveModelForTimeDown::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallActiveModelForTimeDown")) return;
  registry.Register<HallActiveModelForTimeDown>("HallActiveModelForTimeDown", "Behaviour");
}

}  // namespace bingo
