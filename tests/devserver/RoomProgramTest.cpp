// bingo-devserver's room options as a child process: --tables prices the purchases, --seed fixes the
// ball order, and the room control lines answer over the control port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RoomFixture.h"
#include "support/DevServerFixture.h"
#include "support/DevServerProcess.h"

namespace devserver::roomtest {
namespace {

// Control lines over one connection to the control port.
class ControlPort {
 public:
  explicit ControlPort(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~ControlPort() {
    if (fd_ >= 0) close(fd_);
  }
  // Sends the line and reads `lines` answer lines, joined with "\n".
  std::string Ask(const std::string& line, int lines = 1) {
    std::string sent = line + "\n";
    if (fd_ < 0 || write(fd_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return "write failed";
    std::string answer;
    char c;
    while (lines > 0 && read(fd_, &c, 1) == 1) {
      if (c == '\n' && --lines > 0) answer.push_back('\n');
      else if (c != '\n') answer.push_back(c);
    }
    return answer;
  }

 private:
  int fd_ = -1;
};

struct ProgramRun {
  std::string firstPurchase;  // "131" or the 400's text
  std::vector<uint8_t> balls;
  std::string list;
};

ProgramRun PlayOnce(const std::vector<std::string>& extra) {
  ProgramRun run;
  testsupport::DevServerProcess program;
  std::vector<std::string> args{"--hall-port", "0", "--control-port", "0", "--time-scale", "20"};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_TRUE(program.Start(args, true));
  auto ports = program.PortLines(2);
  EXPECT_TRUE(ports.count("hall") && ports.count("control"));
  testsupport::RawHallClient client(static_cast<uint16_t>(ports["hall"]));
  EXPECT_TRUE(client.Send(testsupport::GuestLogin("room-program")));
  EXPECT_TRUE(client.NextOf(PackCommand::SC_Login_Ret));
  EXPECT_TRUE(client.Send(ChooseCard(1, 2, 0)));
  run.firstPurchase = "(nothing)";
  while (auto reply = client.Next()) {
    if (reply->msgid == PackCommand::SC_UserChooseCard_Ret) run.firstPurchase = "131";
    else if (reply->msgid == PackCommand::SC_Error_Ret) run.firstPurchase = reply->ReadString();
    else continue;
    break;
  }
  ControlPort control(ports["control"]);
  EXPECT_EQ(control.Ask("room draw 1"), "ok");
  auto start = client.NextOf(PackCommand::GC_NewGameStart);
  EXPECT_TRUE(start);
  if (start) run.balls = DrawRead::Read(*start).balls;
  run.list = control.Ask("room list", 2);
  EXPECT_EQ(program.Stop(SIGTERM), 0);
  return run;
}

TEST(RoomProgram, TablesPriceThePurchasesAndTheSeedFixesTheBalls) {
  const std::string tables = SampleTables().string();
  ProgramRun first = PlayOnce({"--tables", tables, "--seed", "5"});
  ProgramRun again = PlayOnce({"--tables", tables, "--seed", "5"});
  ProgramRun other = PlayOnce({"--seed", "6"});
  EXPECT_EQ(first.firstPurchase, "131");
  EXPECT_EQ(other.firstPurchase, "No card prices on this server") << "without --tables";
  ASSERT_EQ(first.balls.size(), 75u);
  EXPECT_EQ(first.balls, again.balls);
  EXPECT_NE(first.balls, other.balls);
  EXPECT_EQ(first.list.rfind("rooms 1\nroom 1 round 1 draw ", 0), 0u) << first.list;
}

TEST(RoomProgram, RefusesABadSeed) {
  for (const char* seed : {"-1", "x", "99999999999"}) {
    testsupport::DevServerProcess program;
    ASSERT_TRUE(program.Start({"--hall-port", "0", "--seed", seed}, true));
    EXPECT_EQ(program.Wait(), 2) << seed;
  }
}

}  // namespace
}  // namespace devserver::roomtest
