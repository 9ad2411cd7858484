/*
 * Registers the room's binders by name with the script bridge, once per process and after the
 * engine's own bindings. The bridge then applies them, in the order added, to open Lua states and
 * to later ones.
 */
#include "room/bind/RoomBinders.h"

#include <mutex>

#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void AddRoomBinders() {
  // Concurrent callers wait until the first has finished. If the lambda throws, the flag stays
  // unset and the next call starts again; names already added are then ignored.
  static std::once_flag once;
  std::call_once(once, [] {
    // The room's handles derive from the engine's component classes.
    RegisterEngineBindings();
    Bindings::Add("CountDownToBegain", &BindCountDownToBegain);
    Bindings::Add("CardChooseClick", &BindCardChooseClick);
    Bindings::Add("ShowPayOut", &BindShowPayOut);
    Bindings::Add("ReadyDetailControl", &BindReadyDetailControl);
    Bindings::Add("ShowReadyUserInfo", &BindShowReadyUserInfo);
    Bindings::Add("UpdateRoomInformation", &BindUpdateRoomInformation);
    Bindings::Add("ReadyShowPets", &BindReadyShowPets);
    Bindings::Add("ReadyShowPetsForTwoChooseOne", &BindReadyShowPetsForTwoChooseOne);
    Bindings::Add("ReadyHalloweenControl", &BindReadyHalloweenControl);
    Bindings::Add("ReadySceneShowPic", &BindReadySceneShowPic);
    Bindings::Add("BackToHall", &BindBackToHall);
    Bindings::Add("GameAnimationManager", &BindGameAnimationManager);
    Bindings::Add("EffectPool", &BindEffectPool);
    Bindings::Add("EffectStop", &BindEffectStop);
    Bindings::Add("LightRotation", &BindLightRotation);
    Bindings::Add("NodeItem", &BindNodeItem);
    Bindings::Add("GridControl", &BindGridControl);
    Bindings::Add("JieSuan", &BindJieSuan);
    Bindings::Add("JieSuanBaseRewardModel", &BindJieSuanBaseRewardModel);
#if defined(BINGO_DEV_TOOLS)
    // The guard must match the one around TestJieSuan's binder, or the build fails.
    Bindings::Add("TestJieSuan", &BindTestJieSuan);
#endif
  });
}

}  // namespace bingo::bind
