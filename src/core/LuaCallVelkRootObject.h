// The script API's operations on the root object: the version of a game's local pack and the four
// audio channels (0 music, 1 effects, 2 voice, 3 one-shot). The sound functions do nothing, with one
// warning, while no root object lives.
#pragma once

#include <cstdint>
#include <string>

namespace bingo::LuaCallVelk {

// GameManager::GetGameVersion: "" when the game has no local pack.
std::string LuaGetGameVersion(int32_t id);
// The built-in clip "Audio/Game/" + name.
void ADDPlayAudio(int32_t index, const std::string& name, bool isloop);
// The built-in clip "Audio/Hall/" + name.
void AddPlayHallAudio(int32_t index, const std::string& name, bool isloop);
// The clip videoName of the current game's bundle at videoPath, through GetAssetFromAB.
void LuaPlayAudioFromAssetBundle(int32_t index, const std::string& videoPath, const std::string& videoName,
                                 bool isloop);

}  // namespace bingo::LuaCallVelk
