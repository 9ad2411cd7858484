// bingo-devserver as a child process with the resource server: its port lines, a control line over the
// control port, and the time factor.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "support/DevServerFixture.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of this variable to the program. It is passed on so that the child
// inherits the test's environment.
extern char** environ;

namespace devserver {
namespace {

// Owns a running child and the read end of its output pipe. A positive pid means the child has not
// been waited for yet; the destructor uses that to kill and collect a child left over when an
// ASSERT ends a test early.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;

  bool Start(std::vector<std::string> args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, where PortLines reads it; its input and
    // error output go to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string exe = std::string(BINGO_BINARY_DIR) + "/tools/devserver/bingo-devserver";
    // posix_spawn wants writable, null-terminated strings and a null pointer at the end. The
    // pointers refer into exe and args, which therefore have to live until the call returns.
    std::vector<char*> argv{exe.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end. Otherwise reading would never reach end of file after
    // the child exits, and PortLines would block when fewer lines come than expected.
    close(pipeFds[1]);
    // From here on the stream owns the descriptor, and fclose in the destructor closes both.
    out = fdopen(pipeFds[0], "r");
    return rc == 0;
  }
  // The port lines, by their first word, until `count` have come.
  std::map<std::string, int> PortLines(size_t count) {
    std::map<std::string, int> ports;
    char buf[256];
    while (ports.size() < count && fgets(buf, sizeof buf, out)) {
      char word[32] = {};
      int port = 0;
      if (std::sscanf(buf, "%31s 127.0.0.1:%d", word, &port) == 2) ports[word] = port;
    }
    return ports;
  }
  int Stop(int signal) {
    kill(pid, signal);
    return Wait();
  }
  // Gives the exit code, or -1 when a signal ended the child or waitpid failed. Clearing pid keeps
  // the destructor from signalling a number the system may have reused.
  int Wait() {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    pid = -1;
    return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Child() {
    if (pid > 0) Stop(SIGKILL);
    if (out) fclose(out);
  }
};

// One control line over the control port and its answer line.
std::string Control(int port, const std::string& line) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return "connect failed";
  }
  std::string sent = line + "\n";
  if (write(fd, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
    close(fd);
    return "write failed";
  }
  std::string answer;
  // Reads one byte at a time up to the newline. If the connection closes earlier, the answer is
  // whatever had arrived.
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') answer.push_back(c);
  close(fd);
  return answer;
}

struct Got {
  long status = 0;
  std::string body;
  double seconds = 0;
};

Got Get(const std::string& url) {
  auto started = std::chrono::steady_clock::now();
  auto request = engine::Web::Get(url, engine::WebOptions{.timeoutSeconds = 30});
  // The request moves forward through Poll on this thread. The loop has no deadline of its own and
  // relies on the request's 30 s timeout.
  while (!request->IsDone()) {
    engine::Web::WaitForActivity(5);
    engine::Web::Poll();
  }
  Got got{request->Status(), request->Text(),
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
  return got;
}

TEST(ResourceServerProgram, PrintsTheResLineTakesResLinesAndScalesTheSlowMode) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "web/bingo/version.txt", "1.0.1"));
  // A slow answer of 4 s of game time: 2 s before the answer, 2 s before its second piece.
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "web/bingo/big.bin", std::string(12 * 1024, 'x')));
  // Both passes do the same steps with a new child, so request counts and faults start from
  // nothing each time.
  for (double scale : {1.0, 100.0}) {
    Child child;
    // Port 0 lets the system pick free ports, which is why the test takes the real ones from the
    // port lines.
    std::vector<std::string> args{"--hall-port", "0", "--web-root", (dir / "web").string(), "--res-port", "0",
                                  "--control-port", "0"};
    // The option is left out at 1.0, so the first pass also covers the default factor.
    if (scale != 1.0) args.insert(args.end(), {"--time-scale", "100"});
    ASSERT_TRUE(child.Start(args));
    auto ports = child.PortLines(3);
    ASSERT_EQ(ports.size(), 3u);
    ASSERT_TRUE(ports.count("hall") && ports.count("res") && ports.count("control"));
    std::string base = "http://127.0.0.1:" + std::to_string(ports["res"]);

    EXPECT_EQ(Get(base + "/bingo/version.txt").body, "1.0.1");
    // The rule lasts for one request: the next fetch gets 404 and the one after it the file again.
    EXPECT_EQ(Control(ports["control"], "res fault bingo/version.txt notfound times 1"), "ok");
    EXPECT_EQ(Get(base + "/bingo/version.txt").status, 404);
    EXPECT_EQ(Get(base + "/bingo/version.txt").status, 200);
    // Counts the fetches of version.txt so far, the faulted one included.
    EXPECT_EQ(Control(ports["control"], "res requests bingo/*"), "requests 3");

    EXPECT_EQ(Control(ports["control"], "res fault bingo/big.bin slow 2000"), "ok");
    // The 12 KiB make two pieces, 8 and 4 KiB, with a 2000 ms wait before each: 4 s unscaled, 4 s
    // / 100 = 40 ms in the second pass.
    Got slow = Get(base + "/bingo/big.bin");
    EXPECT_EQ(slow.body.size(), 12u * 1024);
    if (scale == 1.0)
      EXPECT_GE(slow.seconds, 3.9) << "unscaled, the slow answer takes its 4 s";
    else
      EXPECT_LT(slow.seconds, 2.0) << "at 100 the 4 s take 40 ms";
    // Zero means the program handled SIGTERM and exited by itself; death by the signal would give
    // -1.
    EXPECT_EQ(child.Stop(SIGTERM), 0);
  }
  engine::Web::Shutdown();
}

TEST(ResourceServerProgram, BadTimeScaleOrResPortWithoutWebRootExit2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--time-scale", "0"},   {"--time-scale", "101"}, {"--time-scale", "-2"},
      {"--time-scale", "ten"}, {"--time-scale", ""},    {"--res-port", "0"},
      {"--web-root"},          {"--res-port", "70000", "--web-root", "/tmp"},
  };
  for (const auto& c : cases) {
    Child child;
    std::vector<std::string> args{"--hall-port", "0"};
    args.insert(args.end(), c.begin(), c.end());
    ASSERT_TRUE(child.Start(args));
    std::string joined;
    for (auto& w : c) joined += w + " ";
    // No signal is sent, as the child is expected to end by itself. A child that accepted the
    // arguments would keep running and leave this wait blocked.
    EXPECT_EQ(child.Wait(), 2) << joined;
  }
}

TEST(ResourceServerProgram, WithoutWebRootThereIsNoResLine) {
  Child child;
  ASSERT_TRUE(child.Start({"--hall-port", "0", "--control-port", "0"}));
  // Waits for two lines. A res line among them would take the place of hall or control, and the
  // checks below would fail.
  auto ports = child.PortLines(2);
  EXPECT_TRUE(ports.count("hall"));
  EXPECT_TRUE(ports.count("control"));
  EXPECT_FALSE(ports.count("res"));
  // rfind with position 0 can match just at the start, so a result of 0 means the answer begins
  // with this text.
  EXPECT_EQ(Control(ports["control"], "res requests").rfind("error: no resource server", 0), 0u);
  EXPECT_EQ(child.Stop(SIGTERM), 0);
}

// The hall server's reply delays are game time: at factor 100 a 3 s delay takes 30 ms.
TEST(HallTimeScale, ReplyAndHeartbeatDelaysAreDividedByTheFactor) {
  Child child;
  ASSERT_TRUE(child.Start({"--hall-port", "0", "--control-port", "0", "--time-scale", "100"}));
  auto ports = child.PortLines(2);
  // 3000 ms of game time become 30 ms, far below the 2500 ms wait that follows.
  ASSERT_EQ(Control(ports["control"], "delay 3000"), "ok");
  testsupport::RawHallClient client(static_cast<uint16_t>(ports["hall"]));
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Send(testsupport::GuestLogin("time-scale-device")));
  auto reply = client.Next(std::chrono::milliseconds(2500));
  ASSERT_TRUE(reply) << "the unscaled 3 s delay would miss this wait";
  EXPECT_EQ(reply->msgid, bingo::PackCommand::SC_Login_Ret);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));

  // The heartbeat replies' own delay is scaled the same way: 3 s + 3 s of game time.
  ASSERT_EQ(Control(ports["control"], "heartbeat-delay 3000"), "ok");
  // The reply delay of 3000 ms is still set, so both delays add up to 6000 ms of game time, or 60
  // ms here.
  started = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Send(bingo::Package(bingo::PackCommand::SC_Heart)));
  auto beat = client.NextOf(bingo::PackCommand::SC_Heart, std::chrono::milliseconds(4000));
  ASSERT_TRUE(beat) << "the unscaled 6 s would miss this wait";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000));
  EXPECT_EQ(child.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace devserver
