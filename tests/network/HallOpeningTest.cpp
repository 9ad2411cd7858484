// Every open of the hall connection after the first logs in again by itself, as the player last
// logged in: the social id, the Apple sign-in kept for the run, or the guest id. The first open sends
// no login (the login panel does); a second connection component never touches the live one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HallSessionWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;
using testsupport::PumpUntil;

constexpr int32_t kLogin = static_cast<int32_t>(PackCommand::CS_Login);

class HallOpening : public testsupport::HallSessionWorld {};

struct LoginSeen {
  int32_t kind = -1;
  std::string id;
  std::string name;
  std::string credential;
};

LoginSeen ParseLogin(const testsupport::Bytes& body) {
  auto p = testsupport::HallSessionWorld::FromBody(PackCommand::CS_Login, body);
  LoginSeen seen;
  seen.kind = p->ReadInt();
  seen.id = p->ReadString();
  if (seen.kind == 1) {
    seen.name = p->ReadString();
    p->ReadString();
    seen.credential = p->ReadString();
  }
  return seen;
}

enum class Expect { None, Social, Apple, StoredGuest, NewGuest };

struct OpenCase {
  const char* label;
  bool laterOpen;
  bool isFBLogin;
  const char* userFBId;  // nullptr: not stored
  bool keptApple;
  bool isAppleIdLogin;
  bool accountStored;
  Expect expect;
};

class OpeningAndReLogin : public HallOpening, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningAndReLogin, TheLoginTheServerReceives) {
  const OpenCase& c = GetParam();
  NetLobby::hallNetHasOpen = c.laterOpen;
  Player::isFBLogin = c.isFBLogin;
  Player::isAppleIdLogin = c.isAppleIdLogin;
  Player::name = "Dee";
  if (c.userFBId) engine::Prefs::SetString(PrefsKeys::kUserFBId, c.userFBId);
  if (c.keptApple) NetLobby::SetAppleSignIn("apple-5", "Eve", "apple-token-5");
  if (c.accountStored) engine::Prefs::SetString(PrefsKeys::kAccount, "guest-kept");
  sdk::SocialNetwork::Instance().SetCurrentAccessToken(sdk::AccessToken{"fb-5", {}, "social-token-5"});

  server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));
  EXPECT_TRUE(NetLobby::hallNetHasOpen);

  if (c.expect == Expect::None) {
    engine::Runtime::RunFrames(5);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server->CountReceived(kLogin), 0u);
    return;
  }
  ASSERT_TRUE(PumpUntilReceived(kLogin, 1));
  auto bodies = ReceivedBodies(kLogin);
  ASSERT_EQ(bodies.size(), 1u);
  LoginSeen seen = ParseLogin(bodies[0]);
  switch (c.expect) {
    case Expect::Social:
      EXPECT_EQ(seen.kind, 1);
      EXPECT_EQ(seen.id, "fb-5");
      EXPECT_EQ(seen.name, "Dee");
      EXPECT_EQ(seen.credential, "social-token-5");
      break;
    case Expect::Apple:
      EXPECT_EQ(seen.kind, 1);
      EXPECT_EQ(seen.id, "apple-5");
      EXPECT_EQ(seen.name, "Eve");
      EXPECT_EQ(seen.credential, "apple-token-5");
      break;
    case Expect::StoredGuest:
      EXPECT_EQ(seen.kind, 0);
      EXPECT_EQ(seen.id, "guest-kept");
      break;
    case Expect::NewGuest:
      EXPECT_EQ(seen.kind, 0);
      EXPECT_EQ(seen.id, "device-4711");
      EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kAccount), "device-4711");
      break;
    case Expect::None:
      break;
  }
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
  EXPECT_TRUE(lobby->heartHasNet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningAndReLogin,
    ::testing::Values(
        OpenCase{"FirstOpenSocial", false, true, "fb-5", false, false, true, Expect::None},
        OpenCase{"FirstOpenGuest", false, false, nullptr, false, false, false, Expect::None},
        OpenCase{"FirstOpenApple", false, false, nullptr, true, true, true, Expect::None},
        OpenCase{"SocialWithId", true, true, "fb-5", false, false, true, Expect::Social},
        OpenCase{"SocialIdEmpty", true, true, "", false, false, true, Expect::None},
        OpenCase{"SocialIdMissing", true, true, nullptr, true, true, true, Expect::None},
        OpenCase{"SocialBeforeApple", true, true, "fb-5", true, true, true, Expect::Social},
        OpenCase{"KeptApple", true, false, nullptr, true, true, true, Expect::Apple},
        OpenCase{"KeptAppleFlagCleared", true, false, nullptr, true, false, true, Expect::StoredGuest},
        OpenCase{"AppleFlagNothingKept", true, false, nullptr, false, true, true, Expect::StoredGuest},
        OpenCase{"GuestStored", true, false, "fb-5", false, false, true, Expect::StoredGuest},
        OpenCase{"GuestNew", true, false, nullptr, false, false, false, Expect::NewGuest}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HallOpening, ALaterOpenStopsTheBusyTimerAndResetsTheClockAndTheNetworkState) {
  auto* busy = engine::SceneObject::Create("NetToSever")->Add<NetToSever>();
  busy->progressBg = engine::SceneObject::Create("ProgressBg");
  busy->progressBg->SetActive(true);
  busy->BeginNetToSever();
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  EXPECT_TRUE(busy->startNetToSever) << "the first open leaves the busy overlay alone";

  Listen(static_cast<int32_t>(PackCommand::SC_Login_Ret));
  GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetDisconnection;
  GameManagerStatics::NetHasDisreconnecFromCorvane = true;
  lobby->heartHasNet = false;
  lobby->bDisconnectionWithLogin = true;
  Player::AddHeartTime(8);
  engine::Prefs::SetString(PrefsKeys::kAccount, "guest-kept");
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_HallNet_Open));
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(busy->startNetToSever);
  EXPECT_TRUE(busy->progressBg->ActiveSelf()) << "the overlay stays until the login reply";
  EXPECT_LT(Player::HeartTime(), 0.1f);
  EXPECT_FALSE(GameManagerStatics::NetHasDisreconnecFromCorvane);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
  EXPECT_TRUE(lobby->heartHasNet);

  // The login reply ends it and hides both overlays.
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));
  EXPECT_FALSE(busy->progressBg->ActiveSelf());
  EXPECT_FALSE(lobby->bDisconnectionWithLogin);
  EXPECT_GE(hooks.Count("HiddenProgressUI"), 1);
  EXPECT_EQ(hooks.Count("HideDisconnect"), 1);
}

TEST_F(HallOpening, ALaterOpenWhileOfflineKeepsTheOfflineState) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  GameManagerStatics::GameNetStatu = GameNetStatu::CorvaneNetDisconnection;
  lobby->heartHasNet = false;
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_HallNet_Open));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::CorvaneNetDisconnection);
  EXPECT_FALSE(lobby->heartHasNet);
}

TEST_F(HallOpening, ADuplicateNeverTouchesTheLiveConnection) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  const int32_t commands[] = {1000, 101, 115, 158, 4, 6, 141, 153, 270, 274, 276};
  for (int32_t c : commands) EXPECT_EQ(NetEventHandler::HandlerCount(c), 1u) << c;

  auto* copy = MakeLobby();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(NetLobby::Instance.Get(), lobby);
  for (int32_t c : commands) EXPECT_EQ(NetEventHandler::HandlerCount(c), 1u) << c;
  (void)copy;
  EXPECT_TRUE(lobby->IsConnected());
  lobby->GetUserInfo();
  EXPECT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_GetUserInfo), 1)) << "still connected";

  // The live one takes its handlers with it.
  engine::Destroy(&lobby->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(NetLobby::Instance);
  for (int32_t c : commands) EXPECT_EQ(NetEventHandler::HandlerCount(c), 0u) << c;
  lobby = nullptr;
}

TEST_F(HallOpening, TheOpeningsFunnelEventsStopOnceTheFirstRecordCame) {
  for (bool recordSeen : {false, true}) {
    SCOPED_TRACE(recordSeen ? "after the first record" : "fresh install");
    if (recordSeen) engine::Prefs::SetInt(PrefsKeys::kHasGetForTab, 1);
    sdk::CallRecord::Clear();
    NetLobby::hallNetHasOpen = false;
    auto* l = MakeLobby();
    engine::Runtime::RunFrames(1);
    l->PushPackage(std::make_shared<Package>(PackCommand::CC_HallNet_Open));
    engine::Runtime::RunFrames(1);
    std::vector<std::string> events;
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent") events.push_back(call["args"]["name"]);
    const std::vector<std::string> expected =
        recordSeen ? std::vector<std::string>{} : std::vector<std::string>{"1HallNetHasOpen", "1ConnectServersCompleted"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(log.Contains("hallNetHasOpen = true"));
    engine::Destroy(&l->Object());
    engine::Runtime::RunFrames(1);
  }
}

}  // namespace
}  // namespace bingo
