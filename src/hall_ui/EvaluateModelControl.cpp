/*
 * Runs the rate-us window from its three buttons to the next window of the hall. Each button first
 * stores its outcome in the preferences, a postpone count or the flag that the rating was opened,
 * and then goes through HiddenSelf, which removes the window and lets the hall show what comes
 * next.
 */
#include "hall_ui/EvaluateModelControl.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/base/Random.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"

namespace bingo {

// Level 20 draws 3 or 4, level 30 draws 5 to 8, and level 36 or more gets 10 without a draw. A
// level of 0 or below matches no band and gives 0.
int32_t EvaluateModelControl::PostponeCount(int32_t level) {
  // Range excludes its upper bound.
  if (level >= 1 && level <= 15) return engine::Random::Range(1, 3);
  if (level >= 16 && level <= 25) return engine::Random::Range(3, 5);
  if (level >= 26 && level <= 35) return engine::Random::Range(5, 9);
  if (level >= 36) return 10;
  return 0;
}

void EvaluateModelControl::LeftBtnClick() {
  HandleCount();
  HiddenSelf();
}

void EvaluateModelControl::RightBtnClick() { LeftBtnClick(); }

void EvaluateModelControl::MidBtnClick() {
  RecordPush::SF_Custom("score_click");
  engine::Device::OpenUrl("market://details?id=" + engine::Device::ApplicationIdentifier());
  // Stored once the store page has been requested; whether the player really rates is not known
  // here.
  engine::Prefs::SetInt(PrefsKeys::kHasShowEvaluate, 1);
  HiddenSelf();
}

void EvaluateModelControl::HandleCount() {
  // Replaces the earlier count with a fresh draw, so two calls at the same level can store
  // different numbers.
  engine::Prefs::SetInt(PrefsKeys::kShowEvaluateAfterCount, PostponeCount(Player::level));
}

void EvaluateModelControl::HiddenSelf() {
  engine::Destroy(&Object());
  // Uses nothing of the destroyed object. Without a MidCanvasControl the window just goes and no
  // next one is asked for.
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void EvaluateModelControl::OnStart() {
  if (leftBtn) leftBtn->onClick.Add(this, [this] { LeftBtnClick(); });
  if (midBtn) midBtn->onClick.Add(this, [this] { MidBtnClick(); });
  if (rightBtn) rightBtn->onClick.Add(this, [this] { RightBtnClick(); });
}

void EvaluateModelControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("EvaluateModelControl")) return;
  registry.Register<EvaluateModelControl>("EvaluateModelControl", "Behaviour")
      .Field("leftBtn", &EvaluateModelControl::leftBtn)
      .Field("midBtn", &EvaluateModelControl::midBtn)
      .Field("rightBtn", &EvaluateModelControl::rightBtn)
      .Operation("LeftBtnClick", &EvaluateModelControl::LeftBtnClick)
      .Operation("RightBtnClick", &EvaluateModelControl::RightBtnClick)
      .Operation("MidBtnClick", &EvaluateModelControl::MidBtnClick)
      .Operation("HandleCount", &EvaluateModelControl::HandleCount)
      .Operation("HiddenSelf", &EvaluateModelControl::HiddenSelf);
}

}  // namespace bingo
