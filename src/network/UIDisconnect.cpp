#include "network/UIDisconnect.h"

#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void UIDisconnect::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("UIDisconnect")) return;
  registry.Register<UIDisconnect>("UIDisconnect", "Behaviour")
      .Field("quitBtn", &UIDisconnect::quitBtn)
      .Field("recBtn", &UIDisconnect::recBtn)
      .Field("countDownTime", &UIDisconnect::countDownTime)
      .Field("begainRecon", &UIDisconnect::begainRecon);
  registry.RegisterEnum<DisconnUIType>(
      {{"QuiteAndReconnectType", static_cast<int64_t>(DisconnUIType::QuiteAndReconnectType)},
       {"ReconnectType", static_cast<int64_t>(DisconnUIType::ReconnectType)}});
}

}  // namespace bingo
