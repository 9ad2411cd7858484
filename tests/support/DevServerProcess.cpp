/*
 * Starts a server program with posix_spawn and reads its standard output from a pipe wrapped as a
 * stream. Start comes first, Line and PortLines then block on that stream, and Stop or Wait
 * collects the exit status. The process id is -1 whenever there is no child to wait for, so a
 * second Wait returns at once.
 */
#include "support/DevServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace testsupport {

DevServerProcess::~DevServerProcess() {
  // SIGKILL cannot be caught or ignored, so the wait inside Stop does not depend on the child's
  // cooperation.
  if (pid_ > 0) Stop(SIGKILL);
  if (out_) fclose(out_);
}

bool DevServerProcess::Start(std::vector<std::string> args, bool quietErrors) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // CTest names the built program; a run outside CTest finds it in the build folder.
  const char* named = std::getenv("BINGO_DEVSERVER");
  std::string exe = named ? named : std::string(BINGO_BINARY_DIR) + "/tools/devserver/bingo-devserver";
  std::vector<char*> argv{exe.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or the stream would never reach its end after
  // the child exits.
  close(pipeFds[1]);
  out_ = fdopen(pipeFds[0], "r");
  if (rc != 0) pid_ = -1;
  return rc == 0;
}

std::string DevServerProcess::Line() {
  char buf[256] = {};
  return out_ && fgets(buf, sizeof buf, out_) ? std::string(buf) : std::string();
}

std::map<std::string, int> DevServerProcess::PortLines(size_t count) {
  std::map<std::string, int> ports;
  char buf[256];
  while (out_ && ports.size() < count && fgets(buf, sizeof buf, out_)) {
    char word[32] = {};
    int port = 0;
    if (std::sscanf(buf, "%31s 127.0.0.1:%d", word, &port) == 2) ports[word] = port;
  }
  return ports;
}

int DevServerProcess::Stop(int signal) {
  // An id of 0 or below would make kill address a group of processes.
  if (pid_ > 0) kill(pid_, signal);
  return Wait();
}

int DevServerProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  pid_ = -1;
  return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
