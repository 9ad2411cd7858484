/*
 * Does the set-up, command registration and "start" in one call, stopping early without a script.
 */
#include "scripting/LuaBehaviourCustomStart.h"

namespace bingo {

void LuaBehaviourCustomStart::PushSelf(lua_State* L) { Conv<LuaBehaviourCustomStart*>::Push(L, this); }

void LuaBehaviourCustomStart::CustomStart() {
  if (!SetUpFromFile()) return;
  RegisterNetEvent();
  CallStart();
}

}  // namespace bingo
