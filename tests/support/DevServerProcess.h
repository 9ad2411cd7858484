// bingo-devserver as a child process of a test: its standard output read line by line, stopped by a
// signal, its exit status.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class DevServerProcess {
 public:
  DevServerProcess() = default;
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;
  ~DevServerProcess();

  // Starts the built program with `args`; standard input is empty, standard error goes to the test's
  // own unless `quietErrors`.
  bool Start(std::vector<std::string> args, bool quietErrors = false);
  // The next line of its output ("" at the end).
  std::string Line();
  // The port lines ("hall 127.0.0.1:PORT", …) by their first word, until `count` have come.
  std::map<std::string, int> PortLines(size_t count);
  // Sends `signal` and waits for the exit.
  int Stop(int signal);
  // The exit code, or -1 when the program did not exit by itself (ended by a signal).
  int Wait();

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

}  // namespace testsupport
