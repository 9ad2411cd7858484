// What the runner watches each frame for the play log: the start-up status line, the update's
// file count, the windows of the pop-up layer and the top overlay's toast. Each becomes a line when
// it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class PlayLog;

class RoadObserver {
 public:
  explicit RoadObserver(PlayLog& log) : log_(log) {}
  void Observe();

 private:
  struct Window {
    uint64_t id;
    std::string name;
  };
  void ObserveWindows();
  void ObserveToast();

  PlayLog& log_;
  std::string status_;
  std::string update_;
  std::vector<Window> windows_;
  std::string toast_;  // the text on show; empty while none shows
};

}  // namespace app
