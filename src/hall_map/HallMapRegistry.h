// The hall map's registration at start-up: its component types, enumerations and script binders,
// after those of every layer below.
#pragma once

namespace bingo {

// Idempotent; the client's start-up calls it after RegisterHallUi, before the first scene and script.
void RegisterHallMap();
// Back to the initial values of every process-wide field of the hall map; test fixtures call it.
void ResetHallMapForTests();

}  // namespace bingo
