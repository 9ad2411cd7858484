// The client's start-up registration: every layer's component types and script binders, lowest layer
// first, before the first scene is built and the first script runs.
#pragma once

namespace app {

// Idempotent.
void RegisterAll();

}  // namespace app
