// The autoplay: a file of UI steps, one per line, played on the running client.
//
//   scene NAME [within S]        wait until NAME is the current scene
//   object PATH [within S]       wait until the object exists and is active in the hierarchy
//   text "T" [within S]          wait until an active Text anywhere reads exactly T
//   event KIND "T" [within S]    wait until a play-log line of KIND whose detail contains T has come
//                                since the previous step
//   tap PATH [within S]          wait until PATH is tappable, then tap it
//   tap-through PATH [within S]  wait until PATH is active on the screen, then tap at its centre
//                                whatever lies over it (a guide's mask that lets taps through)
//   type PATH "T"                type T into the input field on PATH
//   wait SECONDS                 let that much client time pass
//   expect PATH "T"              the Text on PATH reads T now
//   expect-dump "T"              a line of the tree dump contains T now
//   pref KEY "V"                 store the preference KEY as the text V now (a device's state, such
//                                as a tutorial that is over, set before the road reads it)
//
// Words are separated by spaces; '#' outside quotes starts a comment; texts are quoted, with \" and
// \\ as the only escapes; a name or path may be quoted too. PATH is a UiDriver path. Waits count
// client time (unscaled frame time) from the step's start, 30 s unless `within` says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class PlayLog;

struct AutoplayStep {
  enum class Kind { Scene, Object, Text, Event, Tap, Type, Wait, Expect, ExpectDump, TapThrough, Pref };
  Kind kind = Kind::Scene;
  int line = 0;
  std::string target;  // scene name, path or event kind
  std::string text;
  double seconds = 0;  // wait: the length; waiting steps: the limit
  std::string source;  // the step as written, without its comment
};

class Autoplay {
 public:
  static constexpr double kDefaultWithin = 30;

  struct Parse {
    std::optional<std::vector<AutoplayStep>> steps;  // empty when refused
    std::string error;                               // "autoplay FILE:LINE: reason"
  };
  // fileName names the source in the error.
  static Parse FromText(std::string_view text, std::string_view fileName);
  static Parse FromFile(const std::string& path);

  // Plays the steps on this log: each completed step and a failure become "autoplay" lines, and
  // the log's lines feed the event steps.
  Autoplay(std::vector<AutoplayStep> steps, PlayLog& log);

  // Runs inside a frame, after its work (the runner calls it at the end of each frame): completes
  // every step that holds now, up to and including one tap or type, whose input applies in the next
  // frame.
  void Frame();
  // Stops where it stands: no further step runs.
  void Stop() { stopped_ = true; }

  bool Done() const { return next_ >= steps_.size(); }
  bool Failed() const { return failed_; }
  // The line of the step in progress (or the failed one); 0 when done.
  int CurrentLine() const { return Done() ? 0 : steps_[next_].line; }

 private:
  struct Event {
    std::string kind;
    std::string detail;
  };
  enum class State { Pending, Done, Failed };
  State Try(const AutoplayStep& step, std::string& why);
  void Fail(const AutoplayStep& step, const std::string& why);

  std::vector<AutoplayStep> steps_;
  PlayLog& log_;
  std::vector<Event> events_;  // since the previous step completed
  size_t next_ = 0;
  bool started_ = false;
  double stepStart_ = 0;
  bool failed_ = false;
  bool stopped_ = false;
};

}  // namespace app
