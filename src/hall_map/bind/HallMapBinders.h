// The scripts' view of the hall map: one binder per exposed class. AddHallMapBinders registers them
// once; the client's start-up calls it before the first script runs.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddHallMapBinders();

void BindCheckpointClick(Bindings& b);
void BindCheckpointClickUpdate(Bindings& b);
void BindShowMapPoints3(Bindings& b);
void BindShowMapPoints2(Bindings& b);
void BindShowMapPoints(Bindings& b);
void BindBgScrollControl(Bindings& b);
void BindEarthMapControl(Bindings& b);
void BindScrollView(Bindings& b);
void BindInputManager(Bindings& b);
void BindTouchData(Bindings& b);
void BindHitResult(Bindings& b);
void BindLuaCallVelkMap(Bindings& b);

}  // namespace bingo::bind
