#include "hall_ui/ShowActiveAwardTime.h"

#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/FreeBonusClock.h"

namespace bingo {

void ShowActiveAwardTime::OnFrame() {
  if (!timeText) return;
  const auto left = free_bonus::Left();
  const bool running = free_bonus::IsRunning(left);
  engine::SceneObject& shown = timeText->Object();
  if (shown.ActiveSelf() != running) shown.SetActive(running);
  timeText->SetText(free_bonus::CountDownText(left));
}

void ShowActiveAwardTime::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowActiveAwardTime")) return;
  registry.Register<ShowActiveAwardTime>("ShowActiveAwardTime", "Behaviour")
      .Field("timeText", &ShowActiveAwardTime::timeText);
}

}  // namespace bingo
