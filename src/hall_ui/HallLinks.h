// The few calls the hall-interface layers make into the root object, the UI helpers and the hall
// connection's pushers, gathered in one place so that each has exactly one caller to move when its
// owner's operation lands (GameManager::PlayHallAudio, Helper::UIOpenSwoosher, NetLobby's pushers).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/SceneObject.h"
#include "network/Package.h"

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
// Posts a body-less local event on the hall connection's queue; nothing without a hall connection.
void PostLocal(int32_t command);
// A server message handed to the window that was just created: 170 goes back on the local queue
// as 1015 (the same packet, cursor 8); other numbers are ignored.
void PushServerInfoToGameWithIdAndPackage(int32_t msgId, const std::shared_ptr<Package>& pack);

}  // namespace bingo::hall_links
