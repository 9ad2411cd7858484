/*
 * Drives a hall server through client connections to its port and compares the message ids and
 * fields of its replies. Most tests start the server with the shared helper and talk to it through
 * a RawHallClient, while the report test builds its own server to capture the log. ReadRecord
 * unpacks the login reply for the first-login and restart tests. Reads from a package advance one
 * position inside it, so fields have to be taken in wire order. Several tests reuse one
 * connection, and each step then starts from the settings and replies the previous step left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>
#include <string>

#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "support/DevServerFixture.h"
#include "support/TempDir.h"

namespace devserver {
namespace {

using bingo::PackCommand;
using testsupport::GuestLogin;
using testsupport::RawHallClient;

// Holds the values the tests want to compare or may see vary; fields that are constant for a fresh
// account are checked during reading and not stored. Items keep their wire order, as in {1, 3},
// {2, 5}.
struct Record {
  int64_t pid;
  std::string name;
  int16_t level;
  int32_t exp, ticket;
  std::vector<std::pair<int16_t, int16_t>> items;
  std::string host;
  uint16_t port;
  int16_t holiday, petRound;
};

// Reads a 101 body field by field in the client's order, checking what a fresh account holds.
Record ReadRecord(bingo::Package& p) {
  // The package must stand at the start of its body. The checks here are EXPECTs, so a mismatch
  // does not stop the reading; one field read with the wrong width shifts the later ones and shows
  // up as a run of failures.
  Record r{};
  r.pid = p.ReadLong();
  r.name = p.ReadString();
  r.level = p.ReadShort();
  r.exp = p.ReadInt();
  EXPECT_EQ(p.ReadShort(), 0);  // VIP level
  EXPECT_EQ(p.ReadInt(), 0);    // VIP points
  r.ticket = p.ReadInt();
  EXPECT_EQ(p.ReadInt(), 0);    // lottery
  EXPECT_EQ(p.ReadUShort(), 0); // pass number
  uint16_t n = p.ReadUShort();
  for (int i = 0; i < n; ++i) {
    // The id gets its own statement because C++ does not fix the order in which function arguments
    // are evaluated; two reads inside one call could come out swapped.
    int16_t id = p.ReadShort();
    r.items.emplace_back(id, p.ReadShort());
  }
  EXPECT_EQ(p.ReadString(), "");  // social avatar id of a guest
  EXPECT_EQ(p.ReadInt(), 1);      // icon id
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p.ReadInt(), 0);
  // The time changes from run to run, so just its length is compared.
  EXPECT_EQ(p.ReadString().size(), 19u);  // first login time
  EXPECT_EQ(p.ReadByte(), 1);
  EXPECT_EQ(p.ReadInt(), 3600);
  EXPECT_EQ(p.ReadShort(), 0);
  r.host = p.ReadString();
  r.port = p.ReadUShort();
  // The block runs from here to the limited-time activities. ReadAccountRecord skips these reads
  // when the byte is not 1, whereas this reader expects the block to be there.
  EXPECT_EQ(p.ReadByte(), 1);  // extension block present
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.ReadShort(), 0);
  EXPECT_EQ(p.ReadFloat(), 0.0);
  EXPECT_EQ(p.ReadShort(), 0);  // consumption list
  EXPECT_EQ(p.ReadShort(), 0);  // recommended buttons
  // This count has to agree with the ids in the loop below, since each entry takes a short and an
  // int from the body.
  EXPECT_EQ(p.ReadShort(), 2);  // hall entries 6 and 7, no count-down
  for (int16_t entry : {6, 7}) {
    EXPECT_EQ(p.ReadShort(), entry);
    EXPECT_EQ(p.ReadInt(), 0);
  }
  EXPECT_EQ(p.ReadShort(), 0);  // limited-time activities
  EXPECT_EQ(p.ReadFloat(), 0.0);
  r.holiday = p.ReadShort();
  EXPECT_EQ(p.ReadShort(), 0);
  EXPECT_EQ(p.ReadInt(), 0);
  EXPECT_EQ(p.ReadString(), "");
  EXPECT_EQ(p.ReadShort(), 0);
  r.petRound = p.ReadShort();
  // Catches what the field checks cannot: a field appended at the end would leave the position
  // short of the data count.
  EXPECT_EQ(p.m_iPosition, p.m_Buffer.GetDataCount()) << "the record fills the frame exactly";
  return r;
}

TEST(HallServer, GuestLoginAnswersWithTheAccountRecord) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  RawHallClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send(GuestLogin("0f8e2b6c-1111-4a4a-9b9b-123456789abc")));
  auto reply = client.Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msgid, PackCommand::SC_Login_Ret);
  Record r = ReadRecord(*reply);
  // The first account of a new store gets 10001, and the guest name repeats that number.
  EXPECT_EQ(r.pid, 10001);
  EXPECT_EQ(r.name, "Guest10001");
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.ticket, 1000);
  EXPECT_EQ(r.items, (std::vector<std::pair<int16_t, int16_t>>{{1, 3}, {2, 5}}));
  EXPECT_EQ(r.host, "127.0.0.1");
  // The port is compared with the one the server really has, so the record leads the client back
  // to the same server.
  EXPECT_EQ(r.port, server->Port());
  EXPECT_EQ(r.holiday, -1);
  EXPECT_EQ(r.petRound, 1);

  // A second login on the same connection. Its pid can be read without unpacking the rest because
  // it is the first field of the body.
  ASSERT_TRUE(client.Send(GuestLogin("another-device")));
  auto second = client.NextOf(PackCommand::SC_Login_Ret);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ReadLong(), 10002) << "a new guest id makes a new account";
  EXPECT_EQ(server->Accounts().Count(), 2);
}

// Walks one connection through the states before login, after login, with delayed heartbeats and
// with heartbeats off. The steps depend on their order, and the count at the end covers all
// heartbeats sent on the way.
TEST(HallServer, HallRequestsAndHeartbeatsAreAnswered) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  RawHallClient client(server->Port());
  // The same request is sent again after the login, so the login is the one thing that separates
  // the error from the puzzle reply.
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_Puzzle)));
  auto refused = client.Next();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->msgid, PackCommand::SC_Error_Ret) << "requests before a login get the error toast";

  ASSERT_TRUE(client.Send(GuestLogin("device-a")));
  ASSERT_TRUE(client.NextOf(PackCommand::SC_Login_Ret));
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_Puzzle)));
  auto puzzle = client.Next();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->msgid, PackCommand::SC_Puzzle_Ret);
  EXPECT_EQ(puzzle->ReadInt(), 0);
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_GetAdsSource)));
  auto ads = client.Next();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->msgid, PackCommand::SC_GetAdsSource_Ret);
  // The body is sixteen shorts and nothing more, which the position check after the comparison
  // confirms.
  std::vector<int16_t> tuning;
  for (int i = 0; i < 16; ++i) tuning.push_back(ads->ReadShort());
  EXPECT_EQ(tuning, (std::vector<int16_t>{3, 10, 0, 100, 100, 100, 2, 100, 100, 100, 100, 100, 5, 300, 3, 2}));
  EXPECT_EQ(ads->m_iPosition, ads->m_Buffer.GetDataCount());

  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::SC_Heart)));
  auto heart = client.Next();
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->msgid, PackCommand::SC_Heart);
  // The 150 ms wait ends before the 300 ms delay and must come back empty; the following wait of
  // up to 1000 ms then takes the same reply. It has to be consumed here, or the last check would
  // mistake it for an answer.
  server->SetReplyDelay(std::chrono::milliseconds(300));
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::SC_Heart)));
  EXPECT_FALSE(client.Next(std::chrono::milliseconds(150))) << "the reply is held back";
  EXPECT_TRUE(client.Next(std::chrono::milliseconds(1000)));
  // The delay goes back to zero first, so that the silence below comes from the switch and not
  // from a reply still being held.
  server->SetReplyDelay(std::chrono::milliseconds(0));
  server->SetAnswerHeartbeats(false);
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::SC_Heart)));
  EXPECT_FALSE(client.Next(std::chrono::milliseconds(300)));
  // One heartbeat was answered at once, one late and one not at all; the unanswered one still
  // counts as received.
  EXPECT_EQ(server->CountReceived(4), 3u);
}

// Click records, push tokens and error reports are recorded and never answered; a malformed one
// is logged and the connection keeps serving.
TEST(HallServer, ReportsAreAcceptedSilently) {
  // The log callback refers to both of these, so they are declared before the server and are
  // destroyed after it.
  std::vector<std::string> lines;
  std::mutex linesMutex;
  HallOptions options;
  // The server gets the key from the same engine settings, cut to its low byte to fit the option.
  options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
  options.log = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.push_back(line);
  };
  HallServer server(options);
  ASSERT_TRUE(server.Start());
  RawHallClient client(server.Port());
  bingo::Package click(182);
  click.Write(int32_t{13});
  bingo::Package token(PackCommand::CS_SendFireBaseTokenToServer);
  token.Write(std::string("push-token"));
  bingo::Package report(372);
  report.Write(std::string(2000, 'r'));
  bingo::Package longReport(372);
  // 65535 is the largest length a 16-bit count can express, which makes the body 2 + 65535 = 65537
  // bytes.
  longReport.Write(std::string(65535, 'L'));
  // The body is a bare count that announces 32767 bytes, with none of them following.
  bingo::Package shortReport(372);
  shortReport.Write(int16_t{0x7FFF});  // a count past the body and its capacity
  for (const bingo::Package* p : {&click, &token, &report, &longReport, &shortReport}) ASSERT_TRUE(client.Send(*p));
  // Waits for all three reports, the malformed one included. The click and the token went out
  // earlier on the same connection, so their counts can be checked afterwards without another
  // wait.
  EXPECT_TRUE(server.WaitForReceived(372, 3, std::chrono::milliseconds(2000)));
  EXPECT_FALSE(client.Next(std::chrono::milliseconds(200))) << "no reply";
  EXPECT_EQ(server.CountReceived(182), 1u);
  EXPECT_EQ(server.CountReceived(268), 1u);
  size_t longest = 0;
  for (const auto& f : server.Received()) longest = std::max(longest, f.body.size());
  EXPECT_EQ(longest, 2u + 65535u) << "a report with the longest string fits the server's frame cache";
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::SC_Heart)));
  EXPECT_TRUE(client.Next()) << "still serving";
  std::lock_guard<std::mutex> lock(linesMutex);
  int bad = 0;
  // The comparison yields 0 or 1, so this counts lines containing the word, not its occurrences.
  for (const std::string& line : lines) bad += line.find("bad") != std::string::npos;
  EXPECT_EQ(bad, 1) << "only the malformed report is logged";
}

TEST(HallServer, MalformedLoginsAreRefused) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  RawHallClient client(server->Port());
  // An empty id, one with quotes and spaces, and one of 200 characters. They share a connection,
  // so every later case also shows that the refusal before it left the connection usable.
  for (const std::string& id : {std::string(), std::string("a'; DROP TABLE accounts; --"), std::string(200, 'x')}) {
    ASSERT_TRUE(client.Send(GuestLogin(id)));
    auto reply = client.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->msgid, PackCommand::SC_Error_Ret);
    EXPECT_EQ(reply->ReadString(), "invalid account");
  }
  // A refused login must not leave an account behind.
  EXPECT_EQ(server->Accounts().Count(), 0);
}

TEST(HallServer, AccountsSurviveARestartWithAFileStore) {
  testsupport::TempDir dir;
  std::string path = (dir.Path() / "accounts.sqlite").string();
  int64_t first = 0;
  // Server and client live inside the loop body, so the first server is gone before the second one
  // opens the same file.
  for (int run = 0; run < 2; ++run) {
    auto server = testsupport::StartHallServer(path);
    ASSERT_TRUE(server);
    RawHallClient client(server->Port());
    // The newcomer logs in first on purpose: if numbering began again after the restart, it would
    // receive the pid handed out in the first run.
    if (run == 1) {
      ASSERT_TRUE(client.Send(GuestLogin("newcomer")));
      auto other = client.NextOf(PackCommand::SC_Login_Ret);
      ASSERT_TRUE(other);
      EXPECT_NE(other->ReadLong(), first);
    }
    ASSERT_TRUE(client.Send(GuestLogin("returning-device")));
    auto reply = client.NextOf(PackCommand::SC_Login_Ret);
    ASSERT_TRUE(reply);
    Record r = ReadRecord(*reply);
    if (run == 0) first = r.pid;
    else EXPECT_EQ(r.pid, first) << "the same guest id gets the same account";
  }
}

TEST(HallServer, ControlLinesDriveTheServer) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  RawHallClient client(server->Port());
  // A connected client does not yet mean the server has registered the connection, and both the
  // list line and "send last" below rely on it being there.
  ASSERT_TRUE(server->WaitForConnections(1, std::chrono::seconds(2)));
  struct Case {
    std::string line, answer;
  };
  // The lines run in order against one server. Just the second one sends a package, which the
  // client reads after the loop; the failing lines must send nothing.
  const std::vector<Case> cases = {
      {"list", "connections 1"},
      {"send last 400 000268", "ok"},
      {"send 9 400", "error: no such connection"},
      {"send 1 400 0G", "error: send CONN CMD [HEXBODY]"},
      {"heartbeats off", "ok"},
      {"delay -1", "error: delay takes milliseconds"},
      {"split sideways", "error: split takes whole, bytes or random"},
      {"bogus", "error: unknown command or connection: bogus"},
      {"", "error: empty line"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecuteControlLine(*server, c.line), c.answer) << c.line;
  auto sent = client.Next();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->msgid, PackCommand::SC_Error_Ret);
  EXPECT_EQ(sent->ReadString(), "h");

  EXPECT_EQ(ExecuteControlLine(*server, "refuse on"), "ok");
  // Refusal applies to new connections and is lifted without a restart, so the next client
  // connects to the same port.
  RawHallClient refused(server->Port());
  EXPECT_FALSE(refused.Connected());
  EXPECT_EQ(ExecuteControlLine(*server, "refuse off"), "ok");
  RawHallClient again(server->Port());
  EXPECT_TRUE(again.Connected());
}

}  // namespace
}  // namespace devserver
