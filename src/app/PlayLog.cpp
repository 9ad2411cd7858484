/*
 * Joins engine events, scene activations and direct calls into one stream of lines. All of them
 * pass through Add, which prints the line if there is an output and then hands it to the
 * listeners. Listeners get the detail as it came; redaction and escaping apply to the printed
 * form.
 */
#include "app/PlayLog.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/PlayEvents.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"

namespace app {

PlayLog::PlayLog(std::FILE* out) : out_(out) {}

PlayLog::~PlayLog() { Detach(); }

// An id of 0 means not subscribed, so a repeated call does not make each line come twice.
void PlayLog::Attach() {
  if (!eventsId_)
    eventsId_ = engine::PlayEvents::Subscribe([this](std::string_view kind, std::string_view detail) { Add(kind, detail); });
  if (!scenesId_) scenesId_ = engine::Scenes::AddActivatedListener([this](const std::string& name) { Add("scene", name); });
}

void PlayLog::Detach() {
  if (eventsId_) engine::PlayEvents::Unsubscribe(eventsId_);
  if (scenesId_) engine::Scenes::RemoveActivatedListener(scenesId_);
  eventsId_ = 0;
  scenesId_ = 0;
}

void PlayLog::Add(std::string_view kind, std::string_view detail) {
  if (out_) {
    std::string line = Line(engine::Time::UnscaledNow(), kind, detail);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
  }
  // By index: a listener may add another.
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](kind, detail);
}

void PlayLog::AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

// Keeps an entry on one line: 3.5 s, "toast" and a detail of A, CR, LF, B give "    3.500 toast
// A\nB", with the backslash and n as visible characters.
std::string PlayLog::Line(double seconds, std::string_view kind, std::string_view detail) {
  char time[32];
  std::snprintf(time, sizeof time, "%9.3f ", seconds);
  std::string text(kind);
  text += ' ';
  for (char c : detail) {
    if (c == '\n') {
      text += "\\n";
    } else if (c != '\r') {
      text += c;
    }
  }
  return time + engine::Log::Redact(text);
}

}  // namespace app
