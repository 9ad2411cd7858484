// The root object's four audio channels: clips from the built-in folders "Audio/Hall/" and
// "Audio/Game/" or from a game's bundle, cached by bare name for the run, and the sound switches
// kept in the preference store.
#include <cstdint>

#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

// The cached copy of a built-in clip; null (nothing cached) when the folder has none.
std::shared_ptr<engine::AudioClip> BuiltinClip(const std::string& folder, const std::string& name) {
  // The key is the name without its folder, so the first clip cached under a name answers every
  // later request for it, whichever folder or bundle it came from. A missing clip is not cached,
  // so the next call tries the load again.
  auto found = GameManager::clipDict.find(name);
  if (found != GameManager::clipDict.end()) return found->second;
  auto clip = engine::Resources::Load<engine::AudioClip>(folder + name);
  if (!clip) {
    engine::Log::Warning("no clip " + folder + name);
    return nullptr;
  }
  auto copy = std::static_pointer_cast<engine::AudioClip>(clip->Duplicate());
  GameManager::clipDict[name] = copy;
  return copy;
}

// The clip and loop flag are set before Play, so playback starts with the new values.
void PlayFromStart(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip, bool isloop) {
  source->clip = std::move(clip);
  source->loop = isloop;
  source->Play();
}

// The length test must come first: for a text shorter than the tail the unsigned subtraction would
// wrap and compare would throw. With "hall_bg_music" (13 characters) and "bg_music" (8), the
// comparison starts at position 5.
bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Gathers the sources on first use and again once a stored reference has died. An index is a
// position in the order GetAll returns; callers must handle null for an index out of range.
engine::AudioSource* GameManager::Channel(int32_t index) {
  bool stale = audio.empty();
  // One dead reference discards the whole list, since removing just that entry would shift the
  // indexes after it.
  for (const auto& source : audio) stale = stale || !source;
  if (stale) {
    audio.clear();
    for (auto* source : Object().GetAll<engine::AudioSource>()) audio.emplace_back(source);
  }
  if (index < 0 || index >= static_cast<int32_t>(audio.size())) {
    engine::Log::Warning("no audio channel " + std::to_string(index));
    return nullptr;
  }
  return audio[static_cast<size_t>(index)].Get();
}

void GameManager::OpenMusic(int32_t index) {
  if (auto* source = Channel(index)) source->mute = false;
}

void GameManager::CloseMusic(int32_t index) {
  if (auto* source = Channel(index)) source->mute = true;
}

void GameManager::StopMusic(int32_t index) {
  if (auto* source = Channel(index)) source->Stop();
}

// The clip is resolved before the channel is touched, so an unknown name leaves the current sound
// playing.
void GameManager::PlayHallAudio(int32_t index, const std::string& name, bool isloop) {
  auto clip = BuiltinClip("Audio/Hall/", name);
  if (!clip) return;
  if (auto* source = Channel(index)) PlayFromStart(source, std::move(clip), isloop);
}

void GameManager::PlayAudio(int32_t index, const std::string& name, bool isloop) {
  auto clip = BuiltinClip("Audio/Game/", name);
  if (!clip) return;
  auto* source = Channel(index);
  if (!source) return;
  // The looping number roll must not start over while it runs.
  if (index == 3 && source->IsPlaying()) return;
  PlayFromStart(source, std::move(clip), isloop);
}

// Unlike the built-in players, a clip that cannot be loaded does not end the call: the channel's
// clip becomes null, and loop and Play still follow.
void GameManager::PlayAudioFromAssetBundle(int32_t index, const std::string& videoPath, const std::string& videoName,
                                           bool isloop) {
  if (!clipDict.contains(videoName)) {
    auto asset = LuaCallVelk::GetAssetFromAB(videoPath, videoName, engine::AssetKind::Audio, Player::gameId, false);
    // The cast gives null for a missing asset or one of another type; nothing is cached then, so a
    // later call asks the bundle again.
    if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset))
      clipDict[videoName] = std::static_pointer_cast<engine::AudioClip>(clip->Duplicate());
  }
  auto* source = Channel(index);
  if (!source) return;
  auto found = clipDict.find(videoName);
  source->clip = found != clipDict.end() ? found->second : nullptr;
  // Other names leave the channel's volume as it stands.
  if (EndsWith(videoName, "bg_music")) source->volume = 0.6f;
  source->loop = isloop;
  source->Play();
}

void GameManager::PlayEffect(const std::string&) {}

void GameManager::PlayEffect(const std::shared_ptr<engine::Bundle>&) {}

// No stored key means sound on. "1" unmutes, "2" mutes, and any other stored value leaves the
// source as it was.
void GameManager::ApplyAudioSwitch(engine::AudioSource* source, std::string_view prefKey) {
  if (!source) return;
  if (!engine::Prefs::HasKey(prefKey)) {
    source->mute = false;
    return;
  }
  const std::string value = engine::Prefs::GetString(prefKey);
  if (value == "1") source->mute = false;
  else if (value == "2") source->mute = true;
}

// Channel 3 has no switch here. A missing channel arrives as null, which ApplyAudioSwitch ignores.
void GameManager::ApplySoundSwitches() {
  ApplyAudioSwitch(Channel(0), "Music_Off_ON");
  ApplyAudioSwitch(Channel(1), "MSound_Off_ON");
  ApplyAudioSwitch(Channel(2), "Voice_Off_ON");
}

}  // namespace bingo
