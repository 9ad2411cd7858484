#include "hall_ui/bind/HallUiBinders.h"

#include <mutex>

#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void AddHallUiBinders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The layers' handles derive from the engine's component classes.
    RegisterEngineBindings();
    Bindings::Add("LuaCallVelk.windows", &BindLuaCallVelkWindows);
    Bindings::Add("MidCanvasControl", &BindMidCanvasControl);
    Bindings::Add("TopUI", &BindTopUI);
    Bindings::Add("GuideCanvasControl", &BindGuideCanvasControl);
    Bindings::Add("IronManager", &BindIronManager);
    Bindings::Add("AnimationManager", &BindAnimationManager);
    Bindings::Add("UISettings", &BindUISettings);
    Bindings::Add("MyColor", &BindMyColor);
    Bindings::Add("AchievementCanvasControl", &BindAchievementCanvasControl);
    Bindings::Add("UIadvertising", &BindUIadvertising);
    Bindings::Add("ShowBottomGameList", &BindShowBottomGameList);
    Bindings::Add("ShowSystemPlayUI", &BindShowSystemPlayUI);
  });
}

}  // namespace bingo::bind
