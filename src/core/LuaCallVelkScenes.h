// The script API's scene jumps that the hall session's dialogs use too: back to the hall (the
// disconnect dialog's quit) and into the ready room (the reconnection dialog). Both refresh the player
// info and close the current game's cached bundles first. The return from a finished round goes back to
// the ready room without the refresh and settles the compensation balance.
#pragma once

namespace bingo::LuaCallVelk {

void LoadHallScene();
void LoadReadyScene();
void JumpSceneWhenGameOver();

}  // namespace bingo::LuaCallVelk
