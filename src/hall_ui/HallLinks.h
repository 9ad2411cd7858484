// The calls the hall-interface layers make into the root object and the UI helpers, and the layers'
// own registration at start-up. Without a root object (a layer on its own, before start-up made one)
// the sounds, mutes and scene loads are skipped.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/SceneObject.h"

namespace bingo {

// The component types and script binders of the hall-interface layers, after those of every layer
// below. Idempotent; the client's start-up calls it before the first scene and the first script.
void RegisterHallUi();

}  // namespace bingo

namespace bingo::hall_links {

// GameManager::PlayHallAudio: the built-in clip "Audio/Hall/<name>" on that channel, from the start.
void PlayHallAudio(int channel, const std::string& name, bool loop);
// GameManager::PlayAudio: the built-in clip "Audio/Game/<name>" (a playing channel 3 is not restarted).
void PlayAudio(int channel, const std::string& name, bool loop);
// GameManager::StopMusic.
void StopMusic(int channel);
// GameManager::CloseMusic (muted) or OpenMusic.
void SetChannelMuted(int channel, bool muted);
// GameManager::BackToHall.
void BackToHall();
// Helper::UIOpenSwoosher on the object's transform.
void UIOpenSwoosher(engine::SceneObject* obj);
}  // namespace bingo::hall_links
