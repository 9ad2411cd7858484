// The few calls the hall-interface layers make into the root object and the UI helpers, gathered in
// one place so that each has exactly one caller to move when its owner's operation lands
// (GameManager::PlayHallAudio, OpenMusic/CloseMusic and BackToHall, Helper::UIOpenSwoosher).
#pragma once

#include <cstdint>
#include <string>

#include "engine/SceneObject.h"

namespace bingo::hall_links {

// Plays the built-in clip "Audio/Hall/<name>" on the root object's audio channel, from the start.
void PlayHallAudio(int channel, const std::string& name, bool loop);
// Mutes or unmutes one of the root object's audio channels.
void SetChannelMuted(int channel, bool muted);
// The settings window's way back: nothing in the hall; otherwise the pop-up layer is cleared, the
// settlement flag dropped and "1Main" loaded at once.
void BackToHall();
// The pop-in: scale from 0.3 back to the former x scale on all axes in 0.7 s, out-elastic.
void UIOpenSwoosher(engine::SceneObject* obj);
}  // namespace bingo::hall_links
