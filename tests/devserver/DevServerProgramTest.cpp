/*
 * Starts the built dev server as a child process and checks it from outside, by its printed port
 * line, its replies and its exit code. Each test starts a Program; those that connect read the
 * port from its first line of output, talk to it through a raw hall client and then stop it with a
 * signal. Port 0 lets the system choose a free port, so the line must be read before connecting.
 * Client and server scramble frames with a key from their own settings, so both sides need the
 * same one.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "support/DevServerFixture.h"
#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of this variable to the program. It hands the test's own
// environment to the child.
extern char** environ;

namespace devserver {
namespace {

// Owns one child process and the reading end of its output pipe. A pid above 0 means that the
// child has not been waited for yet.
struct Program {
  pid_t pid = -1;
  FILE* out = nullptr;

  bool Start(std::vector<std::string> args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the writing end of the pipe, and its standard input is
    // empty, so it cannot wait for a terminal.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string exe = std::string(BINGO_BINARY_DIR) + "/tools/devserver/bingo-devserver";
    // The pointers lead into exe and args, so both must stay alive and unchanged until the spawn
    // call. The list has to end with a null pointer.
    std::vector<char*> argv{exe.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the writing end. Otherwise a read would never see the
    // end of output after the child has exited.
    close(pipeFds[1]);
    out = fdopen(pipeFds[0], "r");
    return rc == 0;
  }
  // Blocks until a line or the end of output arrives. The newline stays in the result, and an
  // empty string means that nothing more came.
  std::string Line() {
    char buf[256] = {};
    return fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
  }
  int Stop(int signal) {
    kill(pid, signal);
    return Wait();
  }
  // The exit code, or -1 when the program did not exit by itself (ended by a signal).
  int Wait() {
    int status = 0;
    pid_t r;
    // A signal to the test itself can interrupt the wait, which is then simply repeated.
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // The system may reuse the number once the child has been waited for, so the destructor must
    // not signal it again.
    pid = -1;
    return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Program() {
    // Reached with a live child when an ASSERT leaves the test early; the child is then killed and
    // waited for.
    if (pid > 0) Stop(SIGKILL);
    if (out) fclose(out);
  }
};

TEST(DevServerProgram, ServesWithTheSettingsKeyAndExitsCleanlyOnSignals) {
  testsupport::TempDir dir;
  auto settings = testsupport::SettingsBuilder(dir.Path()).Set("packetKey", 0x11).Write();
  for (int signal : {SIGTERM, SIGINT}) {
    Program program;
    ASSERT_TRUE(program.Start({"--settings", settings.string(), "--hall-port", "0"}));
    std::string first = program.Line();
    int port = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "hall 127.0.0.1:%d", &port), 1) << first;

    int saved = engine::Settings::Current().packetKey;
    // The raw client scrambles with the settings of this process, so they must hold the key given
    // to the child.
    engine::Settings::Current().packetKey = 0x11;
    {
      testsupport::RawHallClient client(static_cast<uint16_t>(port));
      ASSERT_TRUE(client.Send(testsupport::GuestLogin("program-test-device")));
      auto reply = client.Next();
      ASSERT_TRUE(reply) << "frames scrambled with the settings' key";
      EXPECT_EQ(reply->msgid, bingo::PackCommand::SC_Login_Ret);
    }
    engine::Settings::Current().packetKey = saved;
    EXPECT_EQ(program.Stop(signal), 0);
  }
}

// A caller may stop the program the moment it has read the port line; the signal must still end it
// through its clean exit.
TEST(DevServerProgram, StoppedRightAfterThePortLineExitsCleanly) {
  // The outcome depends on timing, so one pass would prove little; both signals are tried ten
  // times.
  for (int round = 0; round < 10; ++round) {
    for (int signal : {SIGTERM, SIGINT}) {
      Program program;
      ASSERT_TRUE(program.Start({"--hall-port", "0"}));
      ASSERT_EQ(program.Line().rfind("hall 127.0.0.1:", 0), 0u);
      EXPECT_EQ(program.Stop(signal), 0) << "signal " << signal << ", round " << round;
    }
  }
}

TEST(DevServerProgram, AllowTestEditOptionAnswersTestEdits) {
  for (bool allow : {false, true}) {
    Program program;
    std::vector<std::string> args{"--hall-port", "0"};
    if (allow) args.push_back("--allow-test-edit");
    ASSERT_TRUE(program.Start(args));
    int port = 0;
    ASSERT_EQ(std::sscanf(program.Line().c_str(), "hall 127.0.0.1:%d", &port), 1);
    testsupport::RawHallClient client(static_cast<uint16_t>(port));
    ASSERT_TRUE(client.Send(testsupport::GuestLogin("program-edit-device")));
    ASSERT_TRUE(client.NextOf(bingo::PackCommand::SC_Login_Ret));
    bingo::Package edit(bingo::PackCommand::CS_TestEdit);
    for (int32_t v : {1, 2, 3}) edit.Write(v);
    ASSERT_TRUE(client.Send(edit));
    // Without the option the edit gets no answer, and waiting for one would prove nothing quickly.
    // The heartbeat sent after it is answered in both cases, so the first reply tells whether the
    // edit was answered.
    ASSERT_TRUE(client.Send(bingo::Package(bingo::PackCommand::SC_Heart)));
    auto reply = client.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->msgid, allow ? bingo::PackCommand::SC_TestEdit_Ret : bingo::PackCommand::SC_Heart) << allow;
    EXPECT_EQ(program.Stop(SIGTERM), 0);
  }
}

TEST(DevServerProgram, RefusesBadArgumentsAndSettings) {
  testsupport::TempDir dir;
  auto bad = testsupport::SettingsBuilder(dir.Path()).Set("packetKey", 300).Write();
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Bad settings end with code 1 and a bad command line with 2. The port 70000 is above 65535, the
  // highest possible.
  const std::vector<Case> cases = {
      {{"--settings", bad.string()}, 1},
      {{"--hall-port", "70000"}, 2},
      {{"--unknown"}, 2},
  };
  for (const Case& c : cases) {
    Program program;
    ASSERT_TRUE(program.Start(c.args));
    // Waits without sending a signal, since the program has to end by itself; a death by signal
    // would give -1.
    EXPECT_EQ(program.Wait(), c.code) << c.args[0];
  }
}

}  // namespace
}  // namespace devserver
