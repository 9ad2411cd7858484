/*
 * Plays a script of steps against the running scenes, one step after another. FromText turns each
 * line into tokens and then into a step, and refuses the whole script at the first bad line.
 * Frame, called again and again, hands the current step to Try, which answers done, pending or
 * failed: a done step is logged and the next one begins, a pending one is tried again in a later
 * call until its time is up, and a failure ends the run. Log lines heard in the meantime gather in
 * events_ for the event steps.
 */
#include "app/Autoplay.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "app/PlayLog.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"

namespace app {
namespace {

using Kind = AutoplayStep::Kind;

// quoted is kept because the parser treats "within" and the step words as keywords only when they
// are bare, and demands quotes around a text.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into words; false with the reason when it cannot. `source` gets the line without
// its comment and outer spaces.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& source, std::string& why) {
  size_t i = 0;
  size_t end = 0;  // of the last token, for source
  // A carriage return counts as a space, so lines that end in \r\n parse like the others.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (space(line[i])) {
      ++i;
      continue;
    }
    // A # outside quotes starts a comment even straight after a word: tap A#b gives the words tap
    // and A.
    if (line[i] == '#') break;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Inside quotes a backslash may only stand before a quote or another backslash; the second
        // character is then taken literally, so an escaped quote does not close the text.
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            why = i >= line.size() ? "a backslash ends the line" : std::string("unknown escape \\") + line[i];
            return false;
          }
          c = line[i++];
        }
        token.text += c;
      }
      if (!closed) {
        why = "unterminated quote";
        return false;
      }
      // Refuses "a"b, which would otherwise split into two tokens without a space between them.
      if (i < line.size() && !space(line[i]) && line[i] != '#') {
        why = "a quote must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && !space(line[i]) && line[i] != '#') {
        if (line[i] == '"') {
          why = "a quote inside the word \"" + token.text + "\"";
          return false;
        }
        token.text += line[i++];
      }
    }
    end = i;
    tokens.push_back(std::move(token));
  }
  size_t start = line.find_first_not_of(" \t");
  // The cut ends at the last token, so "  tap Root/Play  # go" gives "tap Root/Play"; Frame writes
  // this text to the log when the step is done.
  source = tokens.empty() ? std::string() : std::string(line.substr(start, end - start));
  return true;
}

// Accepts a plain finite number that fills the whole word: 1.5 and 0 pass, while -1, +1, 1.5s, inf
// and an empty word give nullopt. A caller that needs more than zero has to check that itself, as
// within does.
std::optional<double> Seconds(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A Text must be quoted, while a Name or a Path may be bare or quoted; those two differ only in
// the wording of the errors.
enum class Arg { Name, Path, Text };

// args lists the words in the order they are written. Name and Path both land in step.target and
// Text in step.text, so a step has room for one target and one text.
struct Grammar {
  const char* word;
  Kind kind;
  std::vector<Arg> args;
  bool waits;
};

// The last value says whether a step may be followed by within. Steps that have false there are
// settled at their first try, except wait, whose number is its own length.
const std::vector<Grammar>& Steps() {
  static const std::vector<Grammar> steps = {
      {"scene", Kind::Scene, {Arg::Name}, true},         {"object", Kind::Object, {Arg::Path}, true},
      {"text", Kind::Text, {Arg::Text}, true},           {"event", Kind::Event, {Arg::Name, Arg::Text}, true},
      {"tap", Kind::Tap, {Arg::Path}, true},             {"type", Kind::Type, {Arg::Path, Arg::Text}, false},
      {"wait", Kind::Wait, {}, false},                   {"expect", Kind::Expect, {Arg::Path, Arg::Text}, false},
      {"expect-dump", Kind::ExpectDump, {Arg::Text}, false},
      {"tap-through", Kind::TapThrough, {Arg::Path}, true}, {"pref", Kind::Pref, {Arg::Name, Arg::Text}, false}};
  return steps;
}

// A press and a release at the screen point, as the driver's taps inject them.
void TapAt(engine::Vector2 p) {
  if (engine::Device::IsMobile()) {
    engine::Input::Inject::TouchBegin(0, p);
    engine::Input::Inject::TouchEnd(0, p);
  } else {
    // The pointer is moved first so that the press and the release both happen at p.
    engine::Input::Inject::PointerMove(p);
    engine::Input::Inject::PointerDown(0, p);
    engine::Input::Inject::PointerUp(0, p);
  }
}

// Parses one step's words; empty why when good.
std::string ParseStep(const std::vector<Token>& tokens, AutoplayStep& step) {
  const Token& head = tokens[0];
  const Grammar* grammar = nullptr;
  for (const auto& g : Steps())
    if (!head.quoted && head.text == g.word) grammar = &g;
  if (!grammar) return "unknown step \"" + head.text + "\"";
  step.kind = grammar->kind;
  size_t at = 1;
  // The number of a wait is read here because it goes to step.seconds and not to a target or text,
  // so its args list is empty.
  if (step.kind == Kind::Wait) {
    if (at >= tokens.size()) return "wait needs a number of seconds";
    auto s = Seconds(tokens[at].text);
    if (!s) return "wait: \"" + tokens[at].text + "\" is not a number of seconds";
    step.seconds = *s;
    ++at;
  }
  for (Arg arg : grammar->args) {
    const char* what = arg == Arg::Name ? (step.kind == Kind::Event  ? "an event kind"
                                           : step.kind == Kind::Pref ? "a preference key"
                                                                     : "a scene name")
                       : arg == Arg::Path ? "a path"
                                          : "a quoted text";
    // Arguments are taken before within is looked for, so in "scene within 5" the scene name is
    // "within" and the 5 is refused as unexpected.
    if (at >= tokens.size()) return std::string(grammar->word) + " needs " + what;
    const Token& t = tokens[at++];
    if (arg == Arg::Text) {
      if (!t.quoted) return std::string(grammar->word) + " needs " + what + ", not " + t.text;
      step.text = t.text;
    } else {
      if (t.text.empty()) return std::string(grammar->word) + ": empty " + (what + 2);
      step.target = t.text;
    }
  }
  if (grammar->waits) {
    // The default holds unless a bare within follows: "scene Hall within 5" sets 5 seconds. After
    // a step that does not wait, within falls through to the "unexpected" error below.
    step.seconds = Autoplay::kDefaultWithin;
    if (at < tokens.size() && !tokens[at].quoted && tokens[at].text == "within") {
      if (++at >= tokens.size()) return "within needs a number of seconds";
      auto s = Seconds(tokens[at].text);
      if (!s || *s <= 0) return "within: \"" + tokens[at].text + "\" is not a positive number of seconds";
      step.seconds = *s;
      ++at;
    }
  }
  if (at < tokens.size()) return "unexpected \"" + tokens[at].text + "\" after the step";
  return {};
}

}  // namespace

Autoplay::Parse Autoplay::FromText(std::string_view text, std::string_view fileName) {
  std::vector<AutoplayStep> steps;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNumber;
    std::vector<Token> tokens;
    AutoplayStep step;
    std::string why;
    if (Tokenize(line, tokens, step.source, why) && !tokens.empty()) why = ParseStep(tokens, step);
    if (!why.empty())
      return {std::nullopt, "autoplay " + std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why};
    // Blank and comment lines make no step but have been counted, so step.line matches the line in
    // the script.
    if (tokens.empty()) continue;
    step.line = lineNumber;
    steps.push_back(std::move(step));
  }
  return {std::move(steps), {}};
}

Autoplay::Parse Autoplay::FromFile(const std::string& path) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) return {std::nullopt, "autoplay " + path + ": cannot be read"};
  return FromText(*bytes, path);
}

Autoplay::Autoplay(std::vector<AutoplayStep> steps, PlayLog& log) : steps_(std::move(steps)), log_(log) {
  // The listener holds this, so the object has to stay at its address for as long as the log can
  // call it. Lines heard once the script is done or failed are dropped.
  log_.AddListener([this](std::string_view kind, std::string_view detail) {
    if (!Done() && !failed_) events_.push_back({std::string(kind), std::string(detail)});
  });
}

// Tries a step once without blocking. Pending means that a later call may succeed, and Failed ends
// the script at once; why then tells what was missing and becomes part of the failure line. The
// time limit is not checked here but in Frame.
Autoplay::State Autoplay::Try(const AutoplayStep& step, std::string& why) {
  switch (step.kind) {
    case Kind::Scene:
      if (engine::Scenes::CurrentName() == step.target) return State::Done;
      why = "the current scene is \"" + engine::Scenes::CurrentName() + "\"";
      return State::Pending;
    case Kind::Object: {
      engine::SceneObject* o = engine::UiDriver::Find(step.target);
      if (o && o->ActiveInHierarchy()) return State::Done;
      why = o ? "not active" : "not found";
      return State::Pending;
    }
    case Kind::Text:
      for (engine::Text* t : engine::SceneObject::FindAll<engine::Text>())
        if (t->IsActiveAndEnabled() && t->GetText() == step.text) return State::Done;
      why = "no active text reads \"" + step.text + "\"";
      return State::Pending;
    case Kind::Event:
      // Searches what was logged since the last step finished, so a line that came before this
      // step's first try still counts. The kind has to be equal, the text only contained in the
      // detail.
      for (const Event& e : events_)
        if (e.kind == step.target && e.detail.find(step.text) != std::string::npos) return State::Done;
      why = "no " + step.target + " line with \"" + step.text + "\"";
      return State::Pending;
    case Kind::Tap:
      why = engine::UiDriver::WhyNotTappable(step.target);
      // A target that cannot be tapped yet is waited for, but a tap refused after this check fails
      // the script without another try.
      if (!why.empty()) return State::Pending;
      if (engine::UiDriver::Tap(step.target)) return State::Done;
      why = "the tap was refused";
      return State::Failed;
    case Kind::TapThrough: {
      engine::SceneObject* o = engine::UiDriver::Find(step.target);
      auto centre = o ? engine::UiDriver::ScreenCentre(*o) : std::nullopt;
      const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
      // Needs only an active object whose centre lies on the screen, edges included; unlike a tap
      // step, it does not ask whether the object can be tapped.
      if (!o || !o->ActiveInHierarchy() || !centre || centre->x < 0 || centre->y < 0 || centre->x > w || centre->y > h) {
        why = !o ? "not found" : !o->ActiveInHierarchy() ? "not active" : "off screen";
        return State::Pending;
      }
      // Where the player's finger would go: whatever is on top there takes the tap.
      TapAt(*centre);
      return State::Done;
    }
    case Kind::Type: {
      // The driver names the reason only in its log line.
      int listener = engine::Log::AddListener([&](const engine::LogEntry& entry) {
        if (entry.type != engine::LogType::Log && entry.message.starts_with("UiDriver:")) why = entry.message;
      });
      bool typed = engine::UiDriver::Type(step.target, step.text);
      engine::Log::RemoveListener(listener);
      if (typed) return State::Done;
      if (why.empty()) why = "cannot type into " + step.target;
      return State::Failed;
    }
    case Kind::Wait:
      // The small allowance absorbs rounding: ten frames of 0.1 s add up to 0.9999999999999999,
      // which has to be enough for "wait 1".
      if (engine::Time::UnscaledNow() - stepStart_ >= step.seconds - 1e-6) return State::Done;
      return State::Pending;
    // Looks once and fails on a mismatch, so a script has to wait for the text first, with a text
    // step for instance, if it may appear late.
    case Kind::Expect: {
      engine::SceneObject* o = engine::UiDriver::Find(step.target);
      engine::Text* t = o ? o->Get<engine::Text>() : nullptr;
      if (t && t->GetText() == step.text) return State::Done;
      why = !o ? step.target + " not found"
            : !t ? step.target + " has no text"
                 : step.target + " reads \"" + t->GetText() + "\"";
      return State::Failed;
    }
    case Kind::ExpectDump: {
      std::string dump = engine::TreeDump::Text();
      size_t pos = 0;
      // Compares line by line, so a text is found only within one line of the dump; a last line
      // without a line break is searched too.
      while (pos < dump.size()) {
        size_t nl = dump.find('\n', pos);
        std::string_view line(dump.data() + pos, (nl == std::string::npos ? dump.size() : nl) - pos);
        if (line.find(step.text) != std::string_view::npos) return State::Done;
        pos = nl == std::string::npos ? dump.size() : nl + 1;
      }
      why = "no line of the dump contains \"" + step.text + "\"";
      return State::Failed;
    }
    case Kind::Pref:
      if (engine::Prefs::SetString(step.target, step.text)) return State::Done;
      why = "the preference \"" + step.target + "\" could not be stored";
      return State::Failed;
  }
  return State::Failed;
}

void Autoplay::Fail(const AutoplayStep& step, const std::string& why) {
  // Set before the log line is added, so the listener no longer collects events and Frame does
  // nothing from then on.
  failed_ = true;
  log_.Add("autoplay", std::to_string(step.line) + " failed: " + why);
}

void Autoplay::Frame() {
  // Several steps can finish in one call, as with a scene step followed by an expect; the loop
  // ends at a pending step, a failure, or a step that sends input.
  while (!Done() && !failed_ && !stopped_) {
    const AutoplayStep& step = steps_[next_];
    const double now = engine::Time::UnscaledNow();
    // A step's time starts at its first try and not when the script was loaded, so each within is
    // counted from the step's own turn.
    if (!started_) {
      started_ = true;
      stepStart_ = now;
    }
    std::string why;
    State state = Try(step, why);
    if (state == State::Failed) return Fail(step, why);
    if (state == State::Pending) {
      bool waits = step.kind != Kind::Wait;
      // The limit is checked after the try, so a step that succeeds in the very frame its time
      // runs out still counts as done. A pending wait has no limit, since its seconds are the time
      // it has to last.
      if (waits && now - stepStart_ >= step.seconds - 1e-6)
        Fail(step, why + " after " + engine::TreeDump::Number(step.seconds) + " s");
      return;
    }
    ++next_;
    started_ = false;
    log_.Add("autoplay", std::to_string(step.line) + " " + step.source);
    // One log line cannot serve two steps: two equal event steps in a row need a new line for the
    // second. Clearing after log_.Add also drops this step's own "autoplay" line if the listener
    // has kept it.
    events_.clear();
    // Ends the call after input, so that the next step is first tried in a later call and does not
    // judge the state from before the tap or the typing took effect.
    if (step.kind == Kind::Tap || step.kind == Kind::TapThrough || step.kind == Kind::Type) return;
  }
}

}  // namespace app
