// bingo-devserver as a child process with the resource server: its port lines, a control line over the
// control port, and the time factor.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "support/DevServerFixture.h"
#include "support/DevServerProcess.h"
#include "support/TempDir.h"

namespace devserver {
namespace {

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
  for (double scale : {1.0, 100.0}) {
    testsupport::DevServerProcess child;
    std::vector<std::string> args{"--hall-port", "0", "--web-root", (dir / "web").string(), "--res-port", "0",
                                  "--control-port", "0"};
    if (scale != 1.0) args.insert(args.end(), {"--time-scale", "100"});
    ASSERT_TRUE(child.Start(args, true));
    auto ports = child.PortLines(3);
    ASSERT_EQ(ports.size(), 3u);
    ASSERT_TRUE(ports.count("hall") && ports.count("res") && ports.count("control"));
    std::string base = "http://127.0.0.1:" + std::to_string(ports["res"]);

    EXPECT_EQ(Get(base + "/bingo/version.txt").body, "1.0.1");
    EXPECT_EQ(Control(ports["control"], "res fault bingo/version.txt notfound times 1"), "ok");
    EXPECT_EQ(Get(base + "/bingo/version.txt").status, 404);
    EXPECT_EQ(Get(base + "/bingo/version.txt").status, 200);
    EXPECT_EQ(Control(ports["control"], "res requests bingo/*"), "requests 3");

    EXPECT_EQ(Control(ports["control"], "res fault bingo/big.bin slow 2000"), "ok");
    Got slow = Get(base + "/bingo/big.bin");
    EXPECT_EQ(slow.body.size(), 12u * 1024);
    if (scale == 1.0)
      EXPECT_GE(slow.seconds, 3.9) << "unscaled, the slow answer takes its 4 s";
    else
      EXPECT_LT(slow.seconds, 2.0) << "at 100 the 4 s take 40 ms";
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
    testsupport::DevServerProcess child;
    std::vector<std::string> args{"--hall-port", "0"};
    args.insert(args.end(), c.begin(), c.end());
    ASSERT_TRUE(child.Start(args, true));
    std::string joined;
    for (auto& w : c) joined += w + " ";
    EXPECT_EQ(child.Wait(), 2) << joined;
  }
}

TEST(ResourceServerProgram, WithoutWebRootThereIsNoResLine) {
  testsupport::DevServerProcess child;
  ASSERT_TRUE(child.Start({"--hall-port", "0", "--control-port", "0"}, true));
  auto ports = child.PortLines(2);
  EXPECT_TRUE(ports.count("hall"));
  EXPECT_TRUE(ports.count("control"));
  EXPECT_FALSE(ports.count("res"));
  EXPECT_EQ(Control(ports["control"], "res requests").rfind("error: no resource server", 0), 0u);
  EXPECT_EQ(child.Stop(SIGTERM), 0);
}

// The hall server's reply delays are game time: at factor 100 a 3 s delay takes 30 ms.
TEST(HallTimeScale, ReplyAndHeartbeatDelaysAreDividedByTheFactor) {
  testsupport::DevServerProcess child;
  ASSERT_TRUE(child.Start({"--hall-port", "0", "--control-port", "0", "--time-scale", "100"}, true));
  auto ports = child.PortLines(2);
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
  started = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Send(bingo::Package(bingo::PackCommand::SC_Heart)));
  auto beat = client.NextOf(bingo::PackCommand::SC_Heart, std::chrono::milliseconds(4000));
  ASSERT_TRUE(beat) << "the unscaled 6 s would miss this wait";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000));
  EXPECT_EQ(child.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace devserver
