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

}  // namespace bingo::bind
