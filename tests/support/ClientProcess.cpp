/*
 * Runs one program to its end per call and hands back its exit status with both output streams.
 * Standard output comes through a pipe that the parent drains in a poll loop, while standard error
 * goes to a file in the run's folder and is read back once the child has been reaped. The loop
 * ends at the end of output or at the deadline, and the wait for the exit status follows in both
 * cases.
 */
#include "support/ClientProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace fs = std::filesystem;

std::string ClientProcess::ClientPath() {
  const char* client = std::getenv("BINGO_CLIENT");
  return client ? client : "";
}

ClientResult ClientProcess::Run(const fs::path& folder, const ClientRunSpec& spec) {
  ClientResult result;
  const std::string client = ClientPath();
  fs::create_directories(folder / "home");
  fs::create_directories(folder / "tmp");
  const fs::path errFile = folder / "client-stderr.txt";
  int out[2];
  if (client.empty() || ::pipe(out) != 0) return result;

  // The environment is built from nothing, so a variable of the test's own environment reaches the
  // child only when the list below names it.
  std::vector<std::string> env = {"HOME=" + (folder / "home").string(),
                                  "XDG_DATA_HOME=" + (folder / "home" / "data").string(),
                                  "TMPDIR=" + (folder / "tmp").string()};
  for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ"})
    if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  std::vector<std::string> argv = {client};
  argv.insert(argv.end(), spec.args.begin(), spec.args.end());

  // Everything the child needs is made before the fork: it only redirects and executes.
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  const std::string errPath = errFile.string();
  const std::string folderPath = folder.string();

  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::close(out[0]);
    ::close(out[1]);
    // Status 127 stands for a folder that cannot be entered as well as for a failed execve.
    if (::chdir(folderPath.c_str()) != 0) ::_exit(127);
    ::execve(client.c_str(), a.data(), e.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + spec.guard;
  bool signalled = false;
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    // Waits at most 200 ms a turn: with 5000 ms left it passes 200, with 50 ms left it passes 50.
    // A timeout or an interrupted call goes round to the deadline check.
    int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
    if (ready <= 0) continue;
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<size_t>(n));
    // The search covers all output so far, so a text split between two reads is still found;
    // signalled keeps it to one signal.
    if (spec.signalAfter && !signalled && result.out.find(*spec.signalAfter) != std::string::npos) {
      signalled = true;
      ::kill(pid, spec.signal);
    }
  }
  ::close(out[0]);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(errFile, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace testsupport
