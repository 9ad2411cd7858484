// The play log: one line per thing a player would notice, "<client time> <kind> <detail>", with the
// client time in seconds to three decimals ("   12.367 scene 1Main"). Kinds: scene, status, update,
// window, toast (observed by the runner), download, recv, local (posted on engine::PlayEvents),
// autoplay and end (the runner's own). Lines go to the output flushed one by one, after the log's
// secret redaction; listeners (the autoplay) see every line whether or not it is printed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class PlayLog {
 public:
  using Listener = std::function<void(std::string_view kind, std::string_view detail)>;

  // out may be null: nothing is printed, listeners still hear every line.
  explicit PlayLog(std::FILE* out);
  ~PlayLog();
  PlayLog(const PlayLog&) = delete;
  PlayLog& operator=(const PlayLog&) = delete;

  // Starts hearing the engine's play events and scene activations; Detach stops both.
  void Attach();
  void Detach();

  // A line at the current client time (unscaled frame time).
  void Add(std::string_view kind, std::string_view detail);
  void AddListener(Listener listener);

  // The printed form of a line: redacted, line breaks shown as "\n".
  static std::string Line(double seconds, std::string_view kind, std::string_view detail);

 private:
  std::FILE* out_;
  std::vector<Listener> listeners_;
  int eventsId_ = 0;
  int scenesId_ = 0;
};

}  // namespace app
