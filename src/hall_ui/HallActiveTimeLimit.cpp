/*
 * Registers the component type under its name once, with countDownTime as its one field; model is
 * not registered.
 */
#include "hall_ui/HallActiveTimeLimit.h"

#include "config/csvSystemUIBtnModel.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void HallActiveTimeLimit::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallActiveTimeLimit")) return;
  registry.Register<HallActiveTimeLimit>("HallActiveTimeLimit", "Behaviour")
      .Field("countDownTime", &HallActiveTimeLimit::countDownTime);
}

}  // namespace bingo
