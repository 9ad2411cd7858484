// Registers the hall-interface components (and the hall connection's overlay components they hold)
// with the component registry, so that templates and scenes can carry them. Idempotent.
#pragma once

namespace bingo {

void RegisterHallUiTypes();
// Back to the initial values of every process-wide field of the hall-interface layers; test fixtures
// call it.
void ResetHallUiForTests();

}  // namespace bingo
