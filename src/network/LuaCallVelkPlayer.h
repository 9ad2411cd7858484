// The script API's operations on the player state alone: the cards chosen for the round, and the way
// from the hall into a level's ready room. Compiled code calls them by these names too.
#pragma once

#include <cstdint>

namespace bingo::LuaCallVelk {

// Player::userChooseCardNum, or 0 when that is 0 or less.
int32_t GetUserChooseCardNum();
// In the hall only (elsewhere nothing happens): names the level's game scene and its bundle, makes it
// the current level and loads "Ready" at once.
void AddEnterTheGame(int32_t gameId);

}  // namespace bingo::LuaCallVelk
