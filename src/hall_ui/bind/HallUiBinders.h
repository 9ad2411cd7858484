// The scripts' view of the hall-interface layers: one binder per exposed class. AddHallUiBinders
// registers them once; the client's start-up calls it before the first script runs.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddHallUiBinders();
void BindLuaCallVelkWindows(Bindings& b);

void BindMidCanvasControl(Bindings& b);
void BindTopUI(Bindings& b);
void BindGuideCanvasControl(Bindings& b);
void BindIronManager(Bindings& b);
void BindAnimationManager(Bindings& b);
void BindUISettings(Bindings& b);
void BindMyColor(Bindings& b);
void BindAchievementCanvasControl(Bindings& b);
void BindUIadvertising(Bindings& b);
void BindShowBottomGameList(Bindings& b);
void BindShowSystemPlayUI(Bindings& b);
// The hall widgets.
void BindHallShowTopPic(Bindings& b);
void BindHallShowRank(Bindings& b);
void BindHallPetControl(Bindings& b);
void BindHallComingClickControl(Bindings& b);
void BindHallGamePointClickColorControl(Bindings& b);
void BindSetMidRightProgress(Bindings& b);
void BindShowGuidePlayInfo(Bindings& b);
void BindShowHalloweenMsg(Bindings& b);
// The activity column, the sales push and the recommend windows.
void BindActiveBtnPrefab(Bindings& b);
void BindHallActiveModelForTimeDown(Bindings& b);
void BindHallActiveTimeLimit(Bindings& b);
void BindShowBuyPushView(Bindings& b);
void BindLuaCallVelkRecommend(Bindings& b);

}  // namespace bingo::bind
