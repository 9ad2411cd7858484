// The main road: the first scene "Splash" from the built-in resources, then the frame loop, in real
// time or on the virtual clock (--fast), with the play log, the autoplay and the end conditions of
// the options; then the shutdown, whatever ended the run. The settings are applied and every layer
// registered before it starts.
#pragma once

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/RunOptions.h"

namespace app {

class MainRoad {
 public:
  static constexpr const char* kFirstScene = "Splash";

  MainRoad(RunOptions options, std::vector<AutoplayStep> steps);

  // The run and its shutdown: the autoplay stops, the dump is written, the world is torn down (the
  // connections join their receive threads), the web layer and the preference store close and the
  // log flushes. Returns the exit status.
  int Run();

  // What SIGINT and SIGTERM do while a road runs: the loop ends before its next frame. Safe in a
  // signal handler.
  static void RequestStop(int signal);

 private:
  bool ShouldStop();

  RunOptions options_;
  std::vector<AutoplayStep> steps_;
  std::string endReason_;
  bool untilReached_ = false;
};

}  // namespace app
