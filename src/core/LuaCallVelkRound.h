// The script API's reads of the room's round state on the root object. Without a root object they
// answer 0, 0 and nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace bingo::LuaCallVelk {

int32_t GetGameStatu();
// Whole seconds the round has run, as a float.
float GetGameHasStartTime();
// The root object's ball list itself (the whole list as received), or null.
std::vector<int32_t>* GetAllBalls();

}  // namespace bingo::LuaCallVelk
