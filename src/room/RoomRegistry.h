// The ready room's registration at start-up: its component types and script binders, after those of
// every layer below.
#pragma once

namespace bingo {

// Idempotent; the client's start-up calls it after RegisterHallUi, before the first scene and script.
void RegisterRoom();
// Back to the initial values of every process-wide field of the room; test fixtures call it.
void ResetRoomForTests();

}  // namespace bingo
