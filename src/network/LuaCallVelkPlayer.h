// The script API's operations on the player state alone (and the map table): the cards chosen for the
// round, the way from the hall into a level's ready room, the round's ranks, the pets won and the
// festival queries. Compiled code calls them by these names too.
#pragma once

#include <cstdint>
#include <map>

namespace bingo::LuaCallVelk {

// Player::userChooseCardNum, or 0 when that is 0 or less.
int32_t GetUserChooseCardNum();
// In the hall only (elsewhere nothing happens): names the level's game scene and its bundle, makes it
// the current level and loads "Ready" at once.
void AddEnterTheGame(int32_t gameId);

// Player::bingoRankDict itself (order of the player's own bingo in the round -> rank), not a copy.
std::map<int32_t, int32_t>& GetBingoRank();
// Player::lastBingoRank.
int32_t GetLastRank();
// Appends to the pets won in the settlement; a pet may be listed more than once.
void AddPetToArr(int32_t petId);
// The current level has a map row with a festival and a known event progress below 100.
bool ShowOpenHalloweenProgress();
// The current level's map row is an event level.
bool ShowHalloweenScore();

}  // namespace bingo::LuaCallVelk
