// What the ready room's panels share: the root object's sounds (skipped without a root object), the
// hall connection's local events (logged and dropped without one), the busy overlay and the panel
// swap between the card panel and the room-information panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "network/Package.h"

namespace bingo::room_links {

void PlayAudio(int32_t channel, const std::string& name, bool loop);
void PlayHallAudio(int32_t channel, const std::string& name, bool loop);
void PlayAudioFromAssetBundle(int32_t channel, const std::string& path, const std::string& name, bool loop);

// A local event queued on the hall connection, dispatched in a later frame.
void PostLocal(const std::shared_ptr<Package>& pack);
// The hall connection's pushers: 1004, 1010 and 1012.
void RefreshClientUserInfoUI();
void HideGuideToDefult();
void PayOutChange();

void BeginNetToSever();
void EndNetToSever();

// Empties the sequencer's queue and plays: a punch of the panel's scale by 0.1 over 0.05 s, its scale
// to 0 over 0.1 s, the panel hidden, its former x scale back on all axes, the other panel shown and
// pushed out.
void SwapPanels(engine::SceneObject* from, engine::SceneObject* to);

}  // namespace bingo::room_links
