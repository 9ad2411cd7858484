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
    // The hall widgets.
    Bindings::Add("HallShowTopPic", &BindHallShowTopPic);
    Bindings::Add("HallShowRank", &BindHallShowRank);
    Bindings::Add("HallPetControl", &BindHallPetControl);
    Bindings::Add("HallComingClickControl", &BindHallComingClickControl);
    Bindings::Add("HallGamePointClickColorControl", &BindHallGamePointClickColorControl);
    Bindings::Add("SetMidRightProgress", &BindSetMidRightProgress);
    Bindings::Add("ShowGuidePlayInfo", &BindShowGuidePlayInfo);
    Bindings::Add("ShowHalloweenMsg", &BindShowHalloweenMsg);
    // The activity column, the sales push and the recommend windows.
    Bindings::Add("ActiveBtnPrefab", &BindActiveBtnPrefab);
    Bindings::Add("HallActiveModelForTimeDown", &BindHallActiveModelForTimeDown);
    Bindings::Add("HallActiveTimeLimit", &BindHallActiveTimeLimit);
    Bindings::Add("ShowBuyPushView", &BindShowBuyPushView);
    Bindings::Add("LuaCallVelk.recommend", &BindLuaCallVelkRecommend);
  });
}

}  // namespace bingo::bind
