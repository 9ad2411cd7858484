/*
 * Reads the time left of the free bonus on each frame, shows or hides the text's object to match,
 * and rewrites the text when it is out of date.
 */
#include "hall_ui/ShowActiveAwardTime.h"

#include <chrono>

#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/FreeBonusClock.h"

namespace bingo {

void ShowActiveAwardTime::OnFrame() {
  if (!timeText) return;
  const auto left = free_bonus::Left();
  const bool running = free_bonus::IsRunning(left);
  engine::SceneObject& shown = timeText->Object();
  if (shown.ActiveSelf() != running) shown.SetActive(running);
  // The cast drops the fraction, so 59.9 and 59.1 seconds left both give 59 and the text stays as
  // it is between them.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  if (seconds == shownSeconds_ && timeText->GetText() == shownText_) return;
  shownSeconds_ = seconds;
  shownText_ = free_bonus::CountDownText(left);
  timeText->SetText(shownText_);
}

void ShowActiveAwardTime::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowActiveAwardTime")) return;
  registry.Register<ShowActiveAwardTime>("ShowActiveAwardTime", "Behaviour")
      .Field("timeText", &ShowActiveAwardTime::timeText);
}

}  // namespace bingo
