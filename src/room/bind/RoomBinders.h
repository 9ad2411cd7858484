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
void BindUpdateRoomInformation(Bindings& b);
void BindReadyShowPets(Bindings& b);
void BindReadyShowPetsForTwoChooseOne(Bindings& b);
void BindReadyHalloweenControl(Bindings& b);
void BindReadySceneShowPic(Bindings& b);
void BindBackToHall(Bindings& b);
void BindGameAnimationManager(Bindings& b);
void BindEffectPool(Bindings& b);
void BindEffectStop(Bindings& b);
void BindLightRotation(Bindings& b);
void BindNodeItem(Bindings& b);
void BindGridControl(Bindings& b);
void BindJieSuan(Bindings& b);
void BindJieSuanBaseRewardModel(Bindings& b);
#if defined(BINGO_DEV_TOOLS)
void BindTestJieSuan(Bindings& b);
#endif

}  // namespace bingo::bind
