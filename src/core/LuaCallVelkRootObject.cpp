/*
 * Forwards script calls to the root object. Each sound call looks the root up again through Root
 * and uses the pointer at once, so none is kept after the root has gone.
 */
#include "core/LuaCallVelkRootObject.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"

namespace bingo::LuaCallVelk {

namespace {

// The caller's name goes into the warning to show which script function came too early; null tells
// the caller to skip the sound.
GameManager* Root(const char* caller) {
  GameManager* root = GameManager::Instance.Get();
  if (!root) engine::Log::Warning(std::string(caller) + ": no root object yet");
  return root;
}

}  // namespace

// Calls a static function, so it needs no root object and gives no warning.
std::string LuaGetGameVersion(int32_t id) { return GameManager::GetGameVersion(id); }

void ADDPlayAudio(int32_t index, const std::string& name, bool isloop) {
  if (GameManager* root = Root("ADDPlayAudio")) root->PlayAudio(index, name, isloop);
}

void AddPlayHallAudio(int32_t index, const std::string& name, bool isloop) {
  if (GameManager* root = Root("AddPlayHallAudio")) root->PlayHallAudio(index, name, isloop);
}

void LuaPlayAudioFromAssetBundle(int32_t index, const std::string& videoPath, const std::string& videoName,
                                 bool isloop) {
  if (GameManager* root = Root("LuaPlayAudioFromAssetBundle"))
    root->PlayAudioFromAssetBundle(index, videoPath, videoName, isloop);
}

}  // namespace bingo::LuaCallVelk
