/*
 * Reads the arguments in one pass from left to right into an options value or an error text, then
 * applies the rules that involve several options. In the pass, help and version return at once,
 * unknown and repeated names are refused, flags are set, and the remaining options take the next
 * argument as their value. Files are only named here, not opened, and the caller does the
 * printing.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace app {
namespace {

// A plain decimal: digits with an optional fraction and exponent, nothing before or after.
std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars would read a leading minus, so the sign is refused here and callers need no test
  // for negative numbers.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The number must use up the whole text: "5s" stops at the s and is refused. from_chars also
  // reads "inf" and "nan", which isfinite turns away, and 1e999 comes back with an error code.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Goes by this fixed order, not by that of the command line, and returns an empty text when none
// is set. A new road option needs a line here, or --check would accept it without a word.
std::string RunOptions::FirstRoadOption() const {
  if (fast) return "--fast";
  if (timeScale) return "--time-scale";
  if (autoplayPath) return "--autoplay";
  if (playLog) return "--play-log";
  if (dumpPath) return "--dump";
  if (untilScene) return "--until";
  if (seconds) return "--seconds";
  return {};
}

RunOptions::Parse RunOptions::FromArgs(const std::vector<std::string>& args) {
  RunOptions o;
  std::set<std::string, std::less<>> seen;
  auto fail = [](std::string error) { return Parse{std::nullopt, std::move(error)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Wins over what stands to its right but not over an error to its left: "--help --bogus" shows
    // the help, "--bogus --help" is refused.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return {o, {}};
    }
    if (arg == "--version") {
      o.version = true;
      return {o, {}};
    }
    if (!arg.starts_with("--")) return fail("unexpected argument " + arg);
    static const std::set<std::string, std::less<>> kKnown = {
        "--settings", "--check", "--fast",  "--time-scale", "--autoplay",
        "--play-log", "--dump",  "--until", "--seconds"};
    if (!kKnown.contains(arg)) return fail("unknown option " + arg);
    // insert reports whether the name was new, so a second --fast is refused just like a second
    // --seconds.
    if (!seen.insert(arg).second) return fail(arg + " given twice");

    if (arg == "--check") {
      o.check = true;
      continue;
    }
    if (arg == "--fast") {
      o.fast = true;
      continue;
    }
    if (arg == "--play-log") {
      o.playLog = true;
      continue;
    }
    // The rest take a value.
    static const std::map<std::string_view, std::string_view> kValueName = {
        {"--settings", "a file"}, {"--time-scale", "a factor"}, {"--autoplay", "a file"},
        {"--dump", "a file"},     {"--until", "a scene name"},  {"--seconds", "a number of seconds"}};
    // An empty value counts as missing. at throws for a name that is not in the map, so an option
    // added to kKnown that takes a value needs an entry in kValueName too.
    if (i + 1 >= args.size() || args[i + 1].empty())
      return fail(arg + " needs " + std::string(kValueName.at(arg)));
    // Taken as it stands, even with leading dashes: "--dump --fast" writes to a file named --fast
    // and does not set the fast mode. The increment keeps the loop from reading the value as an
    // option.
    const std::string& value = args[++i];
    if (arg == "--settings") {
      o.settingsPath = value;
    } else if (arg == "--autoplay") {
      o.autoplayPath = value;
    } else if (arg == "--dump") {
      o.dumpPath = value;
    } else if (arg == "--until") {
      o.untilScene = value;
    } else if (arg == "--time-scale") {
      auto k = ParseDecimal(value);
      // Zero passes, since it turns pacing off, and a sign has been refused already, so only the
      // upper limit is left to test.
      if (!k || *k > kMaxTimeScale)
        return fail("--time-scale: \"" + value + "\" is not a factor from 0 to 100 (0: no pacing)");
      o.timeScale = *k;
    } else if (arg == "--seconds") {
      auto n = ParseDecimal(value);
      if (!n || *n <= 0) return fail("--seconds: \"" + value + "\" is not a positive number of seconds");
      o.seconds = *n;
    }
  }
  // Tested after the pass, because the options may come in either order. --settings is not a road
  // option and goes with both jobs.
  if (o.check) {
    if (auto road = o.FirstRoadOption(); !road.empty()) return fail("--check takes no road options (" + road + ")");
  }
  // Also left to the end, so "--time-scale 2 --fast" is accepted.
  if (o.timeScale && !o.fast) return fail("--time-scale needs --fast");
  return {o, {}};
}

// Repeats as text what the parser enforces, such as the option names and the limit of 100, so a
// change to the parser has to be made here as well.
std::string UsageText() {
  return "usage: bingo-client [--settings FILE] [--check | ROAD OPTIONS]\n"
         "       bingo-client --help | --version\n"
         "\n"
         "  --settings FILE   read the settings from a JSON file (default: built-in settings for\n"
         "                    the development servers on loopback)\n"
         "  --check           check the platform services: settings, preference store, web,\n"
         "                    ZIP extraction and signature verification\n"
         "  --help            show this help\n"
         "  --version         show the version\n"
         "\n"
         "Without --check the client plays the main road from the scene \"Splash\" of the built-in\n"
         "resources, in real time at the target frame rate, until an end condition or a signal.\n"
         "ROAD OPTIONS:\n"
         "  --fast            virtual clock: every frame 1/rate s, run back to back, never ahead of\n"
         "                    real time x the time scale\n"
         "  --time-scale K    K for --fast (0 < K <= 100, default 1; 0: no pacing); the wall clock\n"
         "                    the client reads runs K times faster as well\n"
         "  --autoplay FILE   play the steps of FILE (an end condition)\n"
         "  --play-log        print the play log on standard output\n"
         "  --dump FILE       write the tree dump to FILE when the run ends\n"
         "  --until SCENE     an end condition: SCENE has become the current scene\n"
         "  --seconds N       end after N seconds of client time\n"
         "\n"
         "Exit status: 0 success (nothing pending at the end), 1 a check or an autoplay step failed\n"
         "or the run ended with an end condition pending, 2 bad command line, bad settings, an\n"
         "autoplay file that does not parse or built-in resources without the first scene.\n";
}

}  // namespace app
