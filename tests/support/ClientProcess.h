// Runs the built bingo-client (its path comes from CTest in BINGO_CLIENT) as a child process in a
// folder of the test's own: standard output captured apart from standard error, under a real-time
// guard that kills a run that hangs, optionally with a signal sent once a line has appeared.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ClientResult {
  int status = -1;        // the exit status; -1 when it ended by a signal or was killed
  bool timedOut = false;  // killed by the guard
  std::string out;        // standard output
  std::string err;        // standard error
  // Both, for failure messages.
  std::string Both() const { return "--- stdout\n" + out + "--- stderr\n" + err; }
};

struct ClientRunSpec {
  std::vector<std::string> args;
  std::chrono::seconds guard{120};
  // When set: once standard output holds this text, the child gets the signal.
  std::optional<std::string> signalAfter{};
  int signal = 15;
};

class ClientProcess {
 public:
  // Empty when BINGO_CLIENT is not set.
  static std::string ClientPath();
  // HOME, XDG_DATA_HOME and TMPDIR point into folder, which is also the working folder.
  static ClientResult Run(const std::filesystem::path& folder, const ClientRunSpec& spec);
};

}  // namespace testsupport
