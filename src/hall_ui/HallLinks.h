// The calls the hall-interface layers make into the root object and the UI helpers. Without a root
// object (a layer on its own, before start-up made one) the sounds, mutes and scene loads are
// skipped.
#pragma once

#include <cstdint>
#include <string>

#include "engine/SceneObject.h"

namespace bingo::hall_links {

// GameManager::PlayHallAudio: the built-in clip "Audio/Hall/<name>" on that channel, from the start.
void PlayHallAudio(int channel, const std::string& name, bool loop);
// GameManager::CloseMusic (muted) or OpenMusic.
void SetChannelMuted(int channel, bool muted);
// GameManager::BackToHall.
void BackToHall();
// Helper::UIOpenSwoosher on the object's transform.
void UIOpenSwoosher(engine::SceneObject* obj);
}  // namespace bingo::hall_links
