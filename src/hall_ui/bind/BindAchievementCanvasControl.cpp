// AchievementCanvasControl: the banner layer, and the script API's two banner rows.
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/LuaCallVelkBanners.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

// Instance is bound as a getter that is evaluated on access, and no setter is given with it,
// whereas showObjArr is bound as the static field itself. The remaining members need a script to
// hold an instance, which it can take from Instance.
void BindAchievementCanvasControl(Bindings& b) {
  b.Class<AchievementCanvasControl, engine::Behaviour>("AchievementCanvasControl")
      .StaticProperty("Instance", [] { return AchievementCanvasControl::Instance; })
      .StaticField("showObjArr", &AchievementCanvasControl::showObjArr)
      .Property("AchievementObjModel", &AchievementCanvasControl::AchievementObjModel)
      .Property("defaultPos", &AchievementCanvasControl::defaultPos)
      .Property("showPos", &AchievementCanvasControl::showPos)
      .Method("ShowUserAchievement", &AchievementCanvasControl::ShowUserAchievement)
      .Method("ShowDailyProgressWithDownAnimation", &AchievementCanvasControl::ShowDailyProgressWithDownAnimation)
      .Method("ShowDailyProgressOverAwardWithDownAnimation",
              &AchievementCanvasControl::ShowDailyProgressOverAwardWithDownAnimation)
      .Method("HiddenDailyProgressWithUpAnimation", &AchievementCanvasControl::HiddenDailyProgressWithUpAnimation);
  // These two names also exist as methods above, but here they are plain functions that need no
  // instance. The lambdas fix the script signature to no arguments.
  b.Table("LuaCallVelk")
      .Function("ShowDailyProgressWithDownAnimation", [] { LuaCallVelk::ShowDailyProgressWithDownAnimation(); })
      .Function("HiddenDailyProgressWithUpAnimation", [] { LuaCallVelk::HiddenDailyProgressWithUpAnimation(); });
}

}  // namespace bingo::bind
