// The runner's command line:
//
//   bingo-client [--settings FILE] [--check | ROAD OPTIONS]
//   bingo-client --help | --version
//
// ROAD OPTIONS: --fast, --time-scale K, --autoplay FILE, --play-log, --dump FILE, --until SCENE,
// --seconds N. The parse checks every value and every combination, so that a bad command line is
// refused before anything runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// Exit statuses of bingo-client.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a check or an autoplay step failed, or an end condition was left pending
inline constexpr int kExitUsage = 2;   // bad command line, settings, autoplay file or built-in resources

struct RunOptions {
  std::optional<std::string> settingsPath;
  bool help = false;
  bool version = false;
  bool check = false;

  bool fast = false;                  // the virtual clock, paced at timeScale x real time
  std::optional<double> timeScale;    // 0 < K <= 100, or 0 for no pacing; only with fast
  std::optional<std::string> autoplayPath;
  bool playLog = false;
  std::optional<std::string> dumpPath;
  std::optional<std::string> untilScene;
  std::optional<double> seconds;      // client time (unscaled frame time)

  static constexpr double kMaxTimeScale = 100;

  double TimeScale() const { return timeScale.value_or(1.0); }
  // The first road option given ("--fast", ...), or empty when none is.
  std::string FirstRoadOption() const;

  struct Parse;
  // args without the program name. --help and --version end the parse where they stand.
  static Parse FromArgs(const std::vector<std::string>& args);
};

struct RunOptions::Parse {
  std::optional<RunOptions> options;  // empty when refused
  std::string error;                  // one line naming the option and the problem
};

// Usage text for --help and bad command lines.
std::string UsageText();

}  // namespace app
