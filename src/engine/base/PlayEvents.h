// A channel for what happened during a run (a download's progress, a dispatched message), in plain
// text: the client runner subscribes and prints the play log; tests subscribe to watch a road. Main
// thread only. While nobody subscribes a post costs one flag test, so posters that build a detail
// text test Active() first.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

class PlayEvents {
 public:
  using Listener = std::function<void(std::string_view kind, std::string_view detail)>;

  static bool Active() { return active_; }
  static void Post(std::string_view kind, std::string_view detail) {
    if (active_) Deliver(kind, detail);
  }

  // Listeners run in subscription order. A listener may subscribe or unsubscribe (itself included);
  // one that throws is logged and the others still run. A post from inside a listener is delivered
  // after the current one, never recursively.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);
  static void ResetForTests();

 private:
  static void Deliver(std::string_view kind, std::string_view detail);
  static inline bool active_ = false;
};

}  // namespace engine
