// The hall connection's local events, the log-out and the analytics, click-record and push-token
// bridges: a NetLobby on the virtual clock, real SQLite preferences in a temporary data folder, the
// loopback development hall server, and the SDK stand-ins.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "network/AccountLogOut.h"
#include "network/BIRecord.h"
#include "network/GameManagerStatics.h"
#include "network/InitFireBase.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "network/TA.h"
#include "network/UiHooks.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "support/DevServerFixture.h"
#include "support/EngineWorld.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using testsupport::PumpUntil;
using testsupport::WaitReal;

using namespace std::chrono_literals;
using nlohmann::json;

void ResetState() {
  NetEventHandler::ResetForTests();
  Player::ResetForTests();
  NetLobby::ResetForTests();
  GameManagerStatics::ResetForTests();
  UiHooks::ResetForTests();
  InitFireBase::ResetForTests();
  engine::MainThreadQueue::Clear();
  sdk::ResetForTests();
}

class HallBridges : public testsupport::EngineWorld {
 public:  // the case tables drive the fixture
  void SetUp() override {
    EngineWorld::SetUp();
    ResetState();
    SetBuiltin(testsupport::BundleBuilder("resources")
                   .AddScene("0Loading", json{{"scene", "0Loading"}, {"roots", json::array()}})
                   .AddScene("1Main", json{{"scene", "1Main"}, {"roots", json::array()}}));
    ASSERT_TRUE(engine::Prefs::Open(*temp / "prefs.sqlite"));
    lobbyObject = engine::SceneObject::Create("NetLobby");
    lobby = lobbyObject->Add<NetLobby>();
    engine::Runtime::RunFrames(1);
  }
  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    engine::Prefs::Close();
    ResetState();
    EngineWorld::TearDown();
  }

  void Listen(int32_t command) {
    NetEventHandler::AddNetEvent(command, PackageEventHandler{HandlerKey{this, "Heard"}, [this](const std::shared_ptr<Package>& p) {
                                   heard.push_back(p);
                                   heardFrames.push_back(engine::Time::FrameCount());
                                 }});
  }


  void ConnectAndOpen() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    bool opened = false;
    NetEventHandler::AddNetEvent(PackCommand::CC_HallNet_Open,
                                 PackageEventHandler{HandlerKey{this, "Opened"}, [&opened](const auto&) { opened = true; }});
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(PumpUntil([&] { return opened; })) << "the open event arrives";
    ASSERT_TRUE(server->WaitForConnections(1, 2s));
    NetEventHandler::RomoveNetEvent(PackCommand::CC_HallNet_Open, PackageEventHandler{HandlerKey{this, "Opened"}, {}});
  }

  // A new connect to the running server; returns once its open event has been dispatched.
  void Reopen() {
    bool opened = false;
    PackageEventHandler mark{HandlerKey{this, "Reopened"}, [&opened](const auto&) { opened = true; }};
    NetEventHandler::AddNetEvent(PackCommand::CC_HallNet_Open, mark);
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(PumpUntil([&] { return opened; })) << "the open event arrives";
    NetEventHandler::RomoveNetEvent(PackCommand::CC_HallNet_Open, mark);
  }

  // A guest login sent by hand; returns once its reply has been dispatched.
  void LogIn(const std::string& device) {
    bool replied = false;
    PackageEventHandler mark{HandlerKey{this, "LoggedIn"}, [&replied](const auto&) { replied = true; }};
    NetEventHandler::AddNetEvent(PackCommand::SC_Login_Ret, mark);
    lobby->SendPacket(testsupport::GuestLogin(device));
    ASSERT_TRUE(PumpUntil([&] { return replied; })) << "login reply";
    NetEventHandler::RomoveNetEvent(PackCommand::SC_Login_Ret, mark);
  }

  std::vector<std::string> TokensReceived() {
    std::vector<std::string> tokens;
    for (const auto& frame : server->Received()) {
      if (frame.command != static_cast<int32_t>(PackCommand::CS_SendFireBaseTokenToServer)) continue;
      Bytes framed = {0, 0, 0, 0, 0, 0, 0, 0};
      framed.insert(framed.end(), frame.body.begin(), frame.body.end());
      Package p(framed, static_cast<int>(framed.size()));
      p.Reset();
      tokens.push_back(p.ReadString());
    }
    return tokens;
  }
  using Bytes = std::vector<uint8_t>;

  std::unique_ptr<devserver::HallServer> server;
  engine::SceneObject* lobbyObject = nullptr;
  NetLobby* lobby = nullptr;
  std::vector<std::shared_ptr<Package>> heard;
  std::vector<int64_t> heardFrames;
};

// --- local events ----------------------------------------------------------------------------------

TEST_F(HallBridges, EveryPusherPostsItsEventWithItsPayloadReadFromCursorFour) {
  struct Case {
    const char* name;
    std::function<void(NetLobby&)> push;
    PackCommand event;
    std::function<void(Package&)> check;  // reads the payload after ResetLocalMessage
  };
  auto empty = [](Package& p) { EXPECT_EQ(p.getLen(), 4) << "command only"; };
  const std::vector<Case> cases = {
      {"RefreshClientUserInfoUI", [](NetLobby& l) { l.RefreshClientUserInfoUI(); }, PackCommand::CC_RefreshUserInfoShowUI, empty},
      {"PushLocalThatNetBad", [](NetLobby& l) { l.PushLocalThatNetBad(); }, PackCommand::CC_NetBadShowProgressUI, empty},
      {"PushLocalThatNetDisconnection", [](NetLobby& l) { l.PushLocalThatNetDisconnection(); }, PackCommand::CC_NetDisconnection, empty},
      {"RefreshHallLeftActiveBtns", [](NetLobby& l) { l.RefreshHallLeftActiveBtns(); }, PackCommand::CC_RefreshHallLeftActiveBtns, empty},
      {"HideGuideToDefult", [](NetLobby& l) { l.HideGuideToDefult(); }, PackCommand::CC_HideGuideToDefult, empty},
      {"RefreshClientUserTicketAndItemUIWithOutRall",
       [](NetLobby& l) { l.RefreshClientUserTicketAndItemUIWithOutRall(-5, 70000); },
       PackCommand::CC_RefreshUserTicketAndItemWithoutRall,
       [](Package& p) {
         EXPECT_EQ(p.ReadInt(), -5);
         EXPECT_EQ(p.ReadInt(), 70000);
         EXPECT_EQ(p.getLen(), 12);
       }},
      {"PayOutChange", [](NetLobby& l) { l.PayOutChange(); }, PackCommand::CC_PayOutChange, empty},
      {"RefreshHallMapIsDownload", [](NetLobby& l) { l.RefreshHallMapIsDownload(); }, PackCommand::CC_RefreshHallMapIsDownload, empty},
      {"RefreshHallLeftActiveBtnsSetPos", [](NetLobby& l) { l.RefreshHallLeftActiveBtnsSetPos(); },
       PackCommand::CC_RefreshHallLeftActiveBtnsSetPos, empty},
      {"RefreshMapDownLoadProgressWhenCloseMidCanvasPush", [](NetLobby& l) { l.RefreshMapDownLoadProgressWhenCloseMidCanvasPush(); },
       PackCommand::CC_RefreshMapDownLoadProgressWhenCloseMidCanvasPush, empty},
      {"RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush",
       [](NetLobby& l) { l.RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush(); },
       PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush, empty},
      {"RefreshUpdateRoomInformationShowUserRankList", [](NetLobby& l) { l.RefreshUpdateRoomInformationShowUserRankList(); },
       PackCommand::CC_RefreshUpdateRoomInformationShowUserRankList, empty},
      {"LuaReadCsv", [](NetLobby& l) { l.LuaReadCsv(); }, PackCommand::CC_LuaReadCsv, empty},
      {"ShowHalloweenMsg", [](NetLobby& l) { l.ShowHalloweenMsg("Play level 7 first ✓"); }, PackCommand::CC_ShowHallMsg,
       [](Package& p) { EXPECT_EQ(p.ReadString(), "Play level 7 first ✓"); }},
      {"ReconnectBtnClick", [](NetLobby& l) { l.ReconnectBtnClick(); }, PackCommand::CC_ReconnectBtnClick, empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    NetEventHandler::ResetForTests();
    Listen(static_cast<int32_t>(c.event));
    c.push(*lobby);
    EXPECT_TRUE(heard.empty()) << "a listener never runs inside the pusher";
    engine::Runtime::RunFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]->msgid, c.event);
    heard[0]->ResetLocalMessage();
    c.check(*heard[0]);
  }
}

TEST_F(HallBridges, TwoPostsInOneFrameReachTheListenerInTwoFrames) {
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  lobby->RefreshClientUserInfoUI();
  lobby->RefreshClientUserInfoUI();
  engine::Runtime::RunFrames(3);
  ASSERT_EQ(heardFrames.size(), 2u);
  EXPECT_EQ(heardFrames[1], heardFrames[0] + 1);
}

TEST_F(HallBridges, HideGuidePointsTheGuideAtTheRootObjectOnlyAfterTheTutorial) {
  auto* rootObject = engine::SceneObject::Create("GameManager");
  std::vector<engine::Ref<engine::SceneObject>> targets;
  UiHooks::Current().rootObject = rootObject;
  UiHooks::Current().SetGuideTarget = [&](engine::Ref<engine::SceneObject> t) { targets.push_back(t); };
  Listen(static_cast<int32_t>(PackCommand::CC_HideGuideToDefult));
  for (bool over : {false, true}) {
    SCOPED_TRACE(over);
    Player::hasOverGuide = over;
    targets.clear();
    heard.clear();
    lobby->HideGuideToDefult();
    ASSERT_EQ(targets.size(), over ? 1u : 0u) << "the guide is pointed before the event is posted";
    if (over) {
      EXPECT_EQ(targets[0].Get(), rootObject);
    }
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(heard.size(), 1u);
  }
}

TEST_F(HallBridges, RankAwardRepostsTheSameMessageFromCursorEight) {
  Listen(static_cast<int32_t>(PackCommand::CC_PushRankAward));
  Package award(PackCommand::SC_GetRankAward);
  award.Write(int32_t{3});
  award.Write(std::string("gold"));
  Bytes frame = award.GetBuffer();
  auto received = std::make_shared<Package>(frame, static_cast<int>(frame.size()));
  received->ReadInt();  // a reader has moved the cursor on

  lobby->PushServerInfoToGameWithIdAndPackage(static_cast<int32_t>(PackCommand::SC_Heart), received);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(heard.empty()) << "only message 170 is handed on";
  EXPECT_EQ(received->msgid, PackCommand::SC_GetRankAward);

  lobby->PushServerInfoToGameWithIdAndPackage(170, received);
  lobby->PushRankAwardInfo(received);
  engine::Runtime::RunFrames(2);
  ASSERT_EQ(heard.size(), 2u);
  for (const auto& p : heard) EXPECT_EQ(p.get(), received.get()) << "the very object";
  EXPECT_EQ(received->msgid, PackCommand::CC_PushRankAward);
  received->m_iPosition = Package::kBodyStart;
  EXPECT_EQ(received->ReadInt(), 3);
  EXPECT_EQ(received->ReadString(), "gold");
}

// --- log-out ---------------------------------------------------------------------------------------

TEST_F(HallBridges, LogOutDeletesTheFiveIdentityKeysAndForgetsTheAccount) {
  for (LogOutKind kind : {LogOutKind::Social, LogOutKind::AppleId}) {
    SCOPED_TRACE(static_cast<int>(kind));
    if (!server) ConnectAndOpen();
    // Requests go out once the client has its open event, not when the server has accepted.
    if (server->Connections().empty()) {
      ASSERT_NO_FATAL_FAILURE(Reopen());
    }
    ASSERT_NO_FATAL_FAILURE(LogIn("logout-device"));
    sdk::CallRecord::Clear();
    using namespace PrefsKeys;
    for (const char* key : {kAccount, kUserFBId, kUserName, kInit, kGuide, kGuideProgress, kMusicOffOn, kMSoundOffOn,
                            kVoiceOffOn, kPushToken, kIsFirstMuchBingo, "l_cardDict1", "scriptChosenKey"}) {
      engine::Prefs::SetString(key, std::string("v-") + key);
    }
    for (const char* key : {kHasGetForTab, kHasShowDoubleHardLevel, kUserChooseHardLevelId, kCompensate, kHasShowEvaluate,
                            kShowEvaluateAfterCount, kHasSendToken}) {
      engine::Prefs::SetInt(key, 3);
    }
    NetLobby::hallNetHasOpen = true;
    Player::pid = 777;
    Player::isFBLogin = true;
    Player::isAppleIdLogin = true;
    GameManagerStatics::hallEntryIdArr = {1, 2};
    GameManagerStatics::hallEntryModelArr = {std::make_shared<SystemUIBtnModel>()};
    GameManagerStatics::consumeArr = {5};
    GameManagerStatics::hallLimitedTimeActiveDic = {{1, 2}};

    AccountLogOut::Run(kind);
    engine::Runtime::RunFrames(1);

    for (const char* key : kLogOutDeletes) EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    for (const char* key : {kInit, kGuide, kGuideProgress, kMusicOffOn, kMSoundOffOn, kVoiceOffOn, kPushToken,
                            kIsFirstMuchBingo, "l_cardDict1", "scriptChosenKey"}) {
      EXPECT_EQ(engine::Prefs::GetString(key), std::string("v-") + key) << key;
    }
    for (const char* key : {kHasGetForTab, kHasShowDoubleHardLevel, kHasShowEvaluate, kShowEvaluateAfterCount, kHasSendToken}) {
      EXPECT_EQ(engine::Prefs::GetInt(key), 3) << key;
    }
    EXPECT_TRUE(server->WaitForConnections(0, 2s) || server->Connections().empty());
    EXPECT_TRUE(PumpUntil([&] { return server->Connections().empty(); })) << "the server sees the socket close";
    EXPECT_TRUE(lobby->HasThread()) << "the receive thread stays";
    EXPECT_FALSE(NetLobby::hallNetHasOpen);
    EXPECT_EQ(Player::pid, -1);
    EXPECT_FALSE(Player::isFBLogin);
    EXPECT_EQ(Player::isAppleIdLogin, kind == LogOutKind::Social) << "only the Apple variant clears it";
    bool socialLoggedOut = false;
    for (const std::string& line : sdk::CallRecord::Lines()) socialLoggedOut |= line.find("\"LogOut\"") != std::string::npos;
    EXPECT_EQ(socialLoggedOut, kind == LogOutKind::Social);
    EXPECT_EQ(engine::Scenes::CurrentName(), "0Loading");
    EXPECT_TRUE(GameManagerStatics::hallEntryIdArr.empty());
    EXPECT_TRUE(GameManagerStatics::hallEntryModelArr.empty());
    EXPECT_TRUE(GameManagerStatics::consumeArr.empty());
    EXPECT_TRUE(GameManagerStatics::hallLimitedTimeActiveDic.empty());
    ASSERT_TRUE(engine::Scenes::Load("1Main"));
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(HallBridges, TheSettingsWindowReachesTheLogOutThroughTheHooks) {
  Player::pid = 5;
  UiHooks::AccountLogOut(static_cast<int32_t>(LogOutKind::AppleId));
  EXPECT_EQ(Player::pid, -1);
}

// --- click records and analytics -------------------------------------------------------------------

TEST_F(HallBridges, ClickRecordReachesTheServerAsOneInteger) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpen());
  BIRecord::Log(BIClick::Exted8);
  BIRecord::Log(BIClick::Game_Begin);
  ASSERT_TRUE(server->WaitForReceived(BIRecord::kCommand, 2, 2s));
  std::vector<Bytes> bodies;
  for (const auto& f : server->Received()) {
    if (f.command == BIRecord::kCommand) bodies.push_back(f.body);
  }
  EXPECT_EQ(bodies, (std::vector<Bytes>{{0, 0, 0, 13}, {0, 0, 0, 0}}));
}

TEST_F(HallBridges, AnalyticsBridges) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"attribution.version": ["7.1.0", "7.2.0"]})"));
  RecordPush::SF_ShowVersion();
  RecordPush::SF_ShowVersion();
  RecordPush::SF_Login();
  RecordPush::SF_Level(12, 3400);
  RecordPush::SF_Custom("finish_task");
  auto* carrier = engine::SceneObject::Create("GameManager");
  carrier->Add<TA>();
  engine::Runtime::RunFrames(1);
  TA::Login("10042");

  std::vector<json> calls;
  for (const std::string& line : sdk::CallRecord::Lines()) calls.push_back(json::parse(line));
  std::vector<std::string> events;
  json level, version;
  bool tracked = false, loggedIn = false;
  for (const json& c : calls) {
    std::string text = c.dump();
    if (text.find("TrackEvent") != std::string::npos) {
      std::string name = c.contains("args") ? c["args"].value("name", "") : "";
      events.push_back(name);
      if (name == "af_level_achieved") level = c["args"]["values"];
      if (name.rfind("af_showVersion_", 0) == 0 && version.is_null()) version = c["args"]["values"];
    }
    if (text.find("EnableAutoTrack") != std::string::npos) {
      tracked = c["args"]["flags"] == 35 && c["args"]["instanceId"] == "";
    }
    if (text.find("\"Login\"") != std::string::npos && text.find("10042") != std::string::npos) loggedIn = true;
  }
  EXPECT_EQ(events, (std::vector<std::string>{"af_showVersion_7.1.0", "af_showVersion_7.2.0", "af_login", "af_level_achieved",
                                              "finish_task"}))
      << "the version text is read at each call";
  EXPECT_EQ(level, (json{{"af_level", "12"}, {"af_score", "3400"}}));
  ASSERT_TRUE(version.contains("time"));
  EXPECT_EQ(version["time"].get<std::string>().size(), 19u) << "YYYY-MM-DD HH:MM:SS";
  EXPECT_TRUE(tracked) << "TA starts automatic tracking with flags 35 on the default instance";
  EXPECT_TRUE(loggedIn);
}

// --- push token ------------------------------------------------------------------------------------

TEST_F(HallBridges, PushTokenGoesOutAfterALoginReplyOnlyWhenNew) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the token stored as sent before the case
    std::function<void(HallBridges&)> run;
    std::vector<std::string> sent;
  };
  auto token = [](const std::string& t) { return [t](HallBridges&) { InitFireBase::OnTokenReceived(t); }; };
  auto login = [](HallBridges& f) { f.LogIn("push-device"); };
  const std::vector<Case> cases = {
      {"token after login", std::nullopt,
       [&](HallBridges& f) {
         login(f);
         token("tok-A")(f);
       },
       {"tok-A"}},
      {"token before login", std::nullopt,
       [&](HallBridges& f) {
         token("tok-A")(f);
         PumpUntil([] { return false; }, 100ms);
         EXPECT_TRUE(f.TokensReceived().empty()) << "nothing before the login reply";
         login(f);
       },
       {"tok-A"}},
      {"the same token at a later login", std::string("tok-A"),
       [&](HallBridges& f) {
         token("tok-A")(f);
         login(f);
         login(f);
       },
       {}},
      {"a rotated token", std::string("tok-A"),
       [&](HallBridges& f) {
         login(f);
         token("tok-B")(f);
         login(f);
       },
       {"tok-B"}},
      {"token after a lost link", std::nullopt,
       [&](HallBridges& f) {
         login(f);
         f.lobby->PushLocalThatNetDisconnection();
         // Behind the login reply's own local event and replies.
         ASSERT_TRUE(PumpUntil([&] { return f.lobby->QueuedCount() == 0; }));
         token("tok-C")(f);
         PumpUntil([] { return false; }, 100ms);
         EXPECT_TRUE(f.TokensReceived().empty()) << "nothing after 1007";
         login(f);
       },
       {"tok-C"}},
      {"a token whose send fails on a lost link", std::nullopt,
       [&](HallBridges& f) {
         login(f);
         ASSERT_TRUE(f.server->ResetConnection(0));
         ASSERT_TRUE(WaitReal([&] { return log.Contains(std::string(44, '=')); })) << "the client saw the loss";
         token("tok-D")(f);
         EXPECT_FALSE(engine::Prefs::HasKey(PrefsKeys::kHasSendToken)) << "not stored as sent";
         EXPECT_FALSE(engine::Prefs::HasKey(PrefsKeys::kPushToken));
         f.Reopen();
         login(f);
       },
       {"tok-D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    log.Clear();
    if (c.stored) {
      engine::Prefs::SetString(PrefsKeys::kPushToken, *c.stored);
      engine::Prefs::SetInt(PrefsKeys::kHasSendToken, 1);
    }
    auto* carrier = engine::SceneObject::Create("GameManager");
    carrier->Add<InitFireBase>();
    ASSERT_TRUE(sdk::Script::SetJson(R"({"push.tokens": []})"));
    engine::Runtime::RunFrames(2);
    EXPECT_TRUE(GameManagerStatics::hasRequestPushToken);
    ASSERT_NO_FATAL_FAILURE(ConnectAndOpen());
    c.run(*this);
    if (!c.sent.empty()) {
      EXPECT_TRUE(PumpUntil([&] { return server->CountReceived(268) >= c.sent.size(); }));
    }
    PumpUntil([] { return false; }, 150ms);  // room for a send that must not happen
    EXPECT_EQ(TokensReceived(), c.sent);
    if (!c.sent.empty()) {
      EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kPushToken), c.sent.back());
      EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kHasSendToken), 1);
    }
    EXPECT_TRUE(log.Contains("Received Registration Token"));
    for (const char* t : {"tok-A", "tok-B", "tok-C"}) EXPECT_FALSE(log.Contains(t)) << "a token never reaches the log";
  }
}

TEST_F(HallBridges, PushSubscriptionIsMadeOncePerRunAndOutlivesItsCarrier) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"push.tokens": ["tok-early"], "push.messages": [{"from": "sender-9", "messageId": "m-1"}]})"));
  auto* first = engine::SceneObject::Create("GameManager");
  first->Add<InitFireBase>();
  auto* second = engine::SceneObject::Create("Other");
  second->Add<InitFireBase>();
  engine::Runtime::RunFrames(2);
  int subscriptions = 0;
  for (const std::string& line : sdk::CallRecord::Lines()) subscriptions += line.find("\"Subscribe\"") != std::string::npos;
  EXPECT_EQ(subscriptions, 1);
  EXPECT_TRUE(log.Contains("Received a new message from: sender-9"));
  EXPECT_TRUE(log.Contains("Message ID: m-1"));

  engine::Destroy(first);
  engine::Destroy(second);
  engine::Runtime::RunFrames(1);
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpen());
  // The account record's reader sends 269 while the login reply is dispatched.
  LogIn("carrier-gone");
  PumpUntil([this] { return server->CountReceived(268) > 0; });
  EXPECT_EQ(TokensReceived(), (std::vector<std::string>{"tok-early"})) << "the early token goes out after the login reply";
  std::vector<int32_t> order;
  for (const auto& f : server->Received()) {
    if (f.command == 269 || f.command == 268) order.push_back(f.command);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{269, 268})) << "the reply's own requests go first";
}

}  // namespace
}  // namespace bingo
