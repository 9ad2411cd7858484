/*
 * Relays the two daily-progress animation calls through AchievementCanvasControl::Instance, which
 * is tested anew on each call and never kept, so a call dropped before the layer exists is not
 * replayed once it does.
 */
#include "hall_ui/LuaCallVelkBanners.h"

#include "engine/base/Log.h"
#include "hall_ui/AchievementCanvasControl.h"

namespace bingo::LuaCallVelk {

void ShowDailyProgressWithDownAnimation() {
  if (AchievementCanvasControl::Instance)
    AchievementCanvasControl::Instance->ShowDailyProgressWithDownAnimation();
  else
    engine::Log::Warning("LuaCallVelk.ShowDailyProgressWithDownAnimation: no banner layer");
}

void HiddenDailyProgressWithUpAnimation() {
  if (AchievementCanvasControl::Instance)
    AchievementCanvasControl::Instance->HiddenDailyProgressWithUpAnimation();
  else
    engine::Log::Warning("LuaCallVelk.HiddenDailyProgressWithUpAnimation: no banner layer");
}

}  // namespace bingo::LuaCallVelk
