// A player's reconnect against the development hall server on a loopback port, one fault per row,
// each made through the server's control lines: what the shipped top overlay shows (busy indicator,
// disconnect panel) as the watchdog sees the fault, the tap on the panel's reconnect button, the
// re-login the server receives, the overlays after the login reply, and the player state the run
// keeps (the account, the first record's hall collections, the stored guest id).
//
// The frame loop runs on the virtual clock, held to kSpeed times real time so that the server's
// replies arrive within a frame's budget; server delays are real milliseconds at that speed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "devserver/ControlLine.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/TopUI.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/DevelopmentCredential.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"

namespace {

using bingo::GameManagerStatics;
using bingo::GameNetStatu;
using bingo::NetLobby;
using bingo::PackCommand;
using bingo::Player;

using Bytes = std::vector<uint8_t>;

constexpr double kSpeed = 5;  // virtual seconds per real second
constexpr double kFrame = 1.0 / 30;
constexpr int32_t kLogin = static_cast<int32_t>(PackCommand::CS_Login);
constexpr int32_t kLoginReply = static_cast<int32_t>(PackCommand::SC_Login_Ret);
// The receive thread's line for a failed connect (its read failures use a shorter rule).
const std::string kConnectFailed(53, '=');

constexpr const char* kAppleId = "apple-e2e-001";
constexpr const char* kAppleName = "Apple Player";

enum class Lift { None, BeforeTap, DuringRetries };

struct Row {
  const char* name;
  std::vector<std::string> fault;  // control lines
  std::vector<std::string> lift;   // control lines that end the fault
  Lift when = Lift::None;
  bool disconnects = true;  // false: heartbeat replies late, never lost
  bool apple = false;       // signs in with Apple instead of as the device's guest
  bool dropLoginReply = false;
};

std::string RowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class ReconnectUnderFaults : public testsupport::HallUiWorld, public testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    // The shipped top overlay: its busy overlay object is shared by the hall connection's NetToSever.
    engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
    engine::Resources::Reload();
    auto prefab = engine::Resources::Load<engine::TemplateAsset>("TopCanvas");
    ASSERT_TRUE(prefab);
    engine::Clone(prefab);
    ASSERT_TRUE(bingo::TopUI::Instance && bingo::NetToSever::Instance);
    top = bingo::TopUI::Instance.Get();
    ASSERT_TRUE(top->disconnUI && top->progressBg && top->reconnBtn);
    Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;

    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby = MakeLobby();
    Listen(kLoginReply);
    Step();
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(StepUntil([] { return NetLobby::hallNetHasOpen; }, 5)) << "the first open";
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    NetLobby::ClearAppleSignIn();
    HallUiWorld::TearDown();
  }

  // One frame, the speed limit re-based each time: a stall of the test process then slows virtual
  // time down instead of being made up in a burst that the server's real-time replies cannot follow.
  static void Step() {
    engine::Runtime::SetSpeedLimit(kSpeed);
    engine::Runtime::RunFrames(1);
  }
  static double Now() { return engine::Time::UnscaledNow(); }
  // Frames until done() holds after one, or `seconds` of virtual time passed.
  static bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
      Step();
      if (done()) return true;
    }
    return done();
  }

  void Control(const std::string& line) { ASSERT_EQ(devserver::ExecuteControlLine(*server, line), "ok") << line; }

  bool Busy() const { return top->progressBg->ActiveSelf(); }
  bool PanelShown() const { return top->disconnUI->Object().ActiveSelf(); }
  bool ReconnectEnabled() const { return top->reconnBtn->Get<engine::Button>()->Enabled(); }
  int LoginReplies() const { return static_cast<int>(heard.size()); }

  std::vector<Bytes> Logins() const {
    std::vector<Bytes> bodies;
    for (const auto& frame : server->Received())
      if (frame.command == kLogin) bodies.push_back(frame.body);
    return bodies;
  }
  std::vector<int> LoginConnections() const {
    std::vector<int> ids;
    for (const auto& frame : server->Received())
      if (frame.command == kLogin) ids.push_back(frame.connection);
    return ids;
  }

  bingo::TopUI* top = nullptr;
  NetLobby* lobby = nullptr;
  std::unique_ptr<devserver::HallServer> server;
};

// Reads a login body as the server received it.
struct LoginBody {
  int32_t kind = -1;
  std::string id;  // the social or Apple id, or the guest account id
  std::string credential;
};
LoginBody ReadLogin(const Bytes& body) {
  bingo::Package pack(PackCommand::CS_Login);
  pack.m_Buffer.WriteBuffer(std::span<const uint8_t>(body));
  std::vector<uint8_t> frame = pack.GetBuffer();
  bingo::Package in(frame, static_cast<int>(frame.size()));
  in.Reset();
  LoginBody login;
  login.kind = in.ReadInt();
  login.id = in.ReadString();
  if (login.kind == 1) in.ReadString();  // display name
  in.ReadString();                       // platform
  if (login.kind == 1) login.credential = in.ReadString();
  return login;
}

TEST_P(ReconnectUnderFaults, ThePlayerTapsReconnectAndKeepsTheAccount) {
  const Row& row = GetParam();

  // Signed in: as the device's guest (a new id, stored) or with Apple.
  if (row.apple) {
    NetLobby::SetAppleSignIn(kAppleId, kAppleName, sdk::DevelopmentIdentityToken(kAppleId));
    Player::isAppleIdLogin = true;
    lobby->SendLoginMessageToServer(kAppleId, kAppleName);
  } else {
    lobby->SendLoginMessageToServer({}, {});
  }
  ASSERT_TRUE(StepUntil([&] { return LoginReplies() == 1; }, 5)) << "logged in";
  ASSERT_TRUE(StepUntil([&] { return lobby->QueuedCount() == 0; }, 1));
  const int64_t pid = Player::pid;
  const int32_t level = Player::level;
  ASSERT_GT(pid, 0);
  const std::string account = engine::Prefs::GetString(bingo::PrefsKeys::kAccount);
  const LoginBody first = ReadLogin(Logins().at(0));
  if (row.apple) {
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.id, kAppleId);
    EXPECT_EQ(first.credential, sdk::DevelopmentIdentityToken(kAppleId));
  } else {
    EXPECT_EQ(first.kind, 0);
    EXPECT_FALSE(account.empty());
    EXPECT_EQ(first.id, account) << "the new guest id is stored";
  }
  const auto entries = GameManagerStatics::hallEntryIdArr;
  const auto consume = GameManagerStatics::consumeArr;
  const auto activities = GameManagerStatics::hallLimitedTimeActiveDic;
  ASSERT_EQ(entries.size(), 3u) << "the first hall entry value and the account's entries 6 and 7";

  // The server's account changes meanwhile: the re-login's record brings the new level, and the
  // hall collections stay those of the run's first record.
  const std::string p = std::to_string(pid);
  Control("account " + p + " level 9");
  Control("account " + p + " entries [[9, 0]]");
  Control("account " + p + " consume [5, 6]");
  Control("account " + p + " activities [[1, 2, 3]]");
  // A healthy heartbeat goes out and comes back before the fault.
  StepUntil([] { return false; }, 2.5);
  ASSERT_FALSE(Busy());
  ASSERT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);

  for (const auto& line : row.fault) Control(line);
  if (row.dropLoginReply) Control("drop 101 1");
  const double faultAt = Now();

  // The watchdog: the busy indicator after 5 s without a heartbeat reply.
  ASSERT_TRUE(StepUntil([&] { return Busy(); }, 8)) << "busy indicator";
  const double busyAt = Now();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetBad);

  if (!row.disconnects) {
    // The late reply comes before the 10 s mark: the indicator goes and no panel ever shows.
    bool panel = false;
    ASSERT_TRUE(StepUntil([&] {
      panel |= PanelShown();
      return !Busy();
    }, 8)) << "the late reply hides the busy indicator";
    EXPECT_LT(Now() - busyAt, NetLobby::kHeartLost - NetLobby::kHeartBad);
    EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
    for (const auto& line : row.lift) Control(line);
    StepUntil([&] {
      panel |= PanelShown() || Busy();
      return false;
    }, 12);
    EXPECT_FALSE(panel) << "neither the panel nor the busy indicator shows again";
    EXPECT_FALSE(lobby->bDisconnectionWithLogin);
    EXPECT_EQ(Logins().size(), 1u) << "no reconnect, no second login";
    EXPECT_EQ(server->Connections().size(), 1u);
    EXPECT_EQ(Player::pid, pid);
    EXPECT_EQ(Player::level, level) << "no second record";
    return;
  }

  // The disconnect panel 5 s later, the busy indicator gone, one centred reconnect button.
  ASSERT_TRUE(StepUntil([&] { return PanelShown(); }, 8)) << "disconnect panel";
  EXPECT_NEAR(Now() - busyAt, NetLobby::kHeartLost - NetLobby::kHeartBad, 2 * kFrame);
  EXPECT_LT(Now() - faultAt, NetLobby::kHeartLost + 0.5);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetDisconnection);
  EXPECT_FALSE(top->quiteBtn->ActiveSelf());
  EXPECT_TRUE(lobby->bDisconnectionWithLogin);

  if (row.when == Lift::BeforeTap)
    for (const auto& line : row.lift) Control(line);
  StepUntil([] { return false; }, 1.0);  // the player reads the panel

  const std::string button = top->reconnBtn->Path();
  ASSERT_TRUE(engine::UiDriver::TapWhenReady(button, 30)) << engine::UiDriver::WhyNotTappable(button);
  Step();
  EXPECT_FALSE(PanelShown()) << "the tap hides the panel";
  EXPECT_TRUE(Busy()) << "and shows the busy indicator";
  EXPECT_FALSE(ReconnectEnabled()) << "the reconnect button is disabled while the reconnect runs";

  if (row.when == Lift::DuringRetries) {
    // The reconnect's connects are refused; the server accepts again between two retries.
    ASSERT_TRUE(StepUntil([&] { return log.Count(kConnectFailed) >= 1; }, 10)) << "a refused connect";
    EXPECT_TRUE(Busy());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Logins().size(), 1u);
    for (const auto& line : row.lift) Control(line);
  }

  // The reconnect logs in again, on a new connection, with the same login.
  ASSERT_TRUE(StepUntil([&] { return Logins().size() == 2; }, 30)) << "the re-login";
  const double reloginAt = Now();
  const auto logins = Logins();
  EXPECT_EQ(logins[1], logins[0]) << "byte for byte the first login";
  const auto connections = LoginConnections();
  EXPECT_NE(connections[1], connections[0]);
  if (row.when == Lift::DuringRetries) {
    EXPECT_GE(log.Count(kConnectFailed), 1);
  }

  if (row.dropLoginReply) {
    // No login reply: the busy overlay hides itself 10 s after the re-login went out.
    StepUntil([] { return false; }, bingo::NetToSever::kTimeOut - 1);
    EXPECT_TRUE(Busy()) << "still waiting for the login reply";
    ASSERT_TRUE(StepUntil([&] { return !Busy(); }, 2.5)) << "the busy overlay hides itself";
    EXPECT_EQ(LoginReplies(), 1);
    EXPECT_FALSE(PanelShown());
  } else {
    ASSERT_TRUE(StepUntil([&] { return LoginReplies() == 2; }, 5)) << "the login reply";
    Step();
    EXPECT_FALSE(Busy()) << "the login reply hides the busy indicator";
    EXPECT_FALSE(PanelShown()) << "and the panel";
    EXPECT_LT(Now() - reloginAt, 2.0);
    EXPECT_FALSE(lobby->bDisconnectionWithLogin);
    EXPECT_EQ(Player::level, 9) << "the re-login's record was read";
  }
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);

  // The same account and the run's state.
  EXPECT_EQ(Player::pid, pid);
  EXPECT_EQ(GameManagerStatics::hallEntryIdArr, entries);
  EXPECT_EQ(GameManagerStatics::consumeArr, consume);
  EXPECT_EQ(GameManagerStatics::hallLimitedTimeActiveDic, activities);
  EXPECT_EQ(engine::Prefs::GetString(bingo::PrefsKeys::kAccount), account);
  if (row.apple) {
    EXPECT_EQ(ReadLogin(logins[1]).kind, 1) << "the Apple sign-in again, not the guest";
  }

  // The upkeep goes on over the new connection: no bad step.
  bool trouble = false;
  StepUntil([&] {
    trouble |= Busy() || PanelShown();
    return false;
  }, 7);
  EXPECT_FALSE(trouble);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
}

// The heartbeat delay holds each reply 6 s of virtual time at kSpeed: one reply gap of about 8 s
// (the interval and the delay), past the bad mark even when the loop runs at half speed, and short
// of the lost mark unless a reply took 2 s of virtual time more.
const Row kRows[] = {
    // name, fault, lift, when lifted, disconnects, Apple, login reply dropped
    {"ConnectionClosed", {"close last"}, {}, Lift::None, true, false, false},
    {"ConnectionReset", {"reset last"}, {}, Lift::None, true, false, false},
    {"HeartbeatsStopped", {"heartbeats off"}, {"heartbeats on"}, Lift::BeforeTap, true, false, false},
    {"HeartbeatRepliesLate", {"heartbeat-delay 1200"}, {"heartbeat-delay 0"}, Lift::None, false, false, false},
    {"ConnectionsRefusedForAWhile", {"refuse on", "close last"}, {"refuse off"}, Lift::DuringRetries, true, false, false},
    {"AppleSignInConnectionReset", {"reset last"}, {}, Lift::None, true, true, false},
    {"LoginReplyDropped", {"close last"}, {}, Lift::None, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Faults, ReconnectUnderFaults, testing::ValuesIn(kRows), RowName);

}  // namespace
