/*
 * Picks the clip for the current game, sets up the audio source and leaves the audible start to a
 * delayed routine, while OnFrame keeps applying the music preference.
 */
#include "core/GameBGMusic.h"

#include <string>

#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

engine::Routine PlayLater(engine::Ref<engine::AudioSource> audio) {
  co_await engine::Wait(0.3);
  // The source may have been destroyed during the wait, and the Ref then tests false.
  if (audio) audio->Play();
}

}  // namespace

void GameBGMusic::OnStart() {
  audio = Object().Get<engine::AudioSource>();
  const std::string id = std::to_string(Player::gameId);
  const std::string path = "Game/Game" + id + "/Game" + id + "Res/game" + id + "res.respak";
  auto asset = LuaCallVelk::GetAssetFromAB(path, "Game" + id + "_bg_music", engine::AssetKind::Audio,
                                           Player::gameId, false);
  // A missing asset or one of another kind casts to null, and ac keeps the clip it had.
  if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset))
    ac = std::static_pointer_cast<engine::AudioClip>(clip->Duplicate());
  if (!audio) {
    engine::Log::Warning("GameBGMusic: no audio source on " + Object().Name());
    return;
  }
  audio->clip = ac;
  audio->volume = 0.6f;
  audio->Play();
  audio->Pause();
  audio->loop = true;
  StartRoutine(PlayLater(audio));
}

void GameBGMusic::OnFrame() { GameManager::ApplyAudioSwitch(audio.Get(), "Music_Off_ON"); }

}  // namespace bingo
