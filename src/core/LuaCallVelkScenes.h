// The script API's scene jumps that the hall session's dialogs use too: back to the hall (the
// disconnect dialog's quit) and into the ready room (the reconnection dialog). Both refresh the player
// info and close the current game's cached bundles first.
#pragma once

namespace bingo::LuaCallVelk {

void LoadHallScene();
void LoadReadyScene();

}  // namespace bingo::LuaCallVelk
