// The client runner: command line, settings, and the chosen job: the platform check (--check) or
// the main road (MainRoad). Exit statuses are those of RunOptions.h.
#pragma once

namespace app {

int ClientMain(int argc, char** argv);

}  // namespace app
