// The scripts' view of the ready room: one binder per exposed class. AddRoomBinders registers them
// once; the client's start-up calls it before the first script runs.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddRoomBinders();

void BindCountDownToBegain(Bindings& b);
void BindCardChooseClick(Bindings& b);
void BindShowPayOut(Bindings& b);
void BindReadyDetailControl(Bindings& b);
void BindShowReadyUserInfo(Bindings& b);

}  // namespace bingo::bind
