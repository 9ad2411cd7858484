#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/LogCapture.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using testsupport::PumpUntil;
using testsupport::WaitReal;

using namespace std::chrono_literals;

struct Seen {
  int32_t command;
  std::string text;
};

class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    NetEventHandler::ResetForTests();
    Player::ResetForTests();
    NetLobby::ResetForTests();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    for (PackCommand c : {PackCommand::CC_HallNet_Open, PackCommand::SC_Error_Ret, PackCommand::SC_Heart,
                          PackCommand::SC_Login_Ret, PackCommand::CC_RefreshUserInfoShowUI}) {
      NetEventHandler::AddNetEvent(c, PackageEventHandler{HandlerKey{this, "Record"}, [this](const std::shared_ptr<Package>& p) {
                                     std::string text;
                                     if (p->msgid == PackCommand::SC_Error_Ret) text = p->ReadString();
                                     seen.push_back({p->mid, text});
                                   }});
    }
    object = engine::SceneObject::Create("HallNet");
    lobby = object->Add<NetLobby>();
  }

  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    NetEventHandler::ResetForTests();
    NetLobby::ResetForTests();
    Player::ResetForTests();
  }

  size_t CountOf(int32_t command) const {
    size_t n = 0;
    for (const Seen& s : seen) n += s.command == command ? 1 : 0;
    return n;
  }
  void ConnectAndOpen() {
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; })) << "the open event arrives";
    ASSERT_TRUE(server->WaitForConnections(1, 2s));
    seen.clear();
  }
  static std::vector<uint8_t> ErrorFrame(const std::string& text) {
    Package p(PackCommand::SC_Error_Ret);
    p.Write(text);
    std::vector<uint8_t> f = p.GetBuffer();
    CryptologyHelper::EncryptByteArr(f);
    return f;
  }

  std::unique_ptr<devserver::HallServer> server;
  engine::SceneObject* object = nullptr;
  NetLobby* lobby = nullptr;
  std::vector<Seen> seen;
};

TEST_F(Connection, TwoFramesInOneReadAreQueuedInOrderAndDispatchedOnePerFrame) {
  ConnectAndOpen();
  std::vector<uint8_t> both = ErrorFrame("first");
  std::vector<uint8_t> second = ErrorFrame(std::string(60, 's'));  // longer than the scrambled range
  both.insert(both.end(), second.begin(), second.end());
  ASSERT_TRUE(server->SendRaw(0, both));
  ASSERT_TRUE(WaitReal([&] { return lobby->QueuedCount() == 2; }));
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "first");
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, std::string(60, 's'));
}

TEST_F(Connection, FramesCutAcrossWritesAreReassembled) {
  for (devserver::SplitMode mode : {devserver::SplitMode::SingleBytes, devserver::SplitMode::RandomPieces}) {
    SCOPED_TRACE(static_cast<int>(mode));
    if (!lobby->IsConnected()) ConnectAndOpen();
    server->SetAnswerHeartbeats(false);  // only the frames sent here come back
    seen.clear();
    server->SetSplitMode(mode);
    for (const char* text : {"a", "bb", "a text of some length"}) ASSERT_TRUE(server->SendFrame(0, [&] {
      Package p(PackCommand::SC_Error_Ret);
      p.Write(std::string(text));
      return p;
    }()));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0].text, "a");
    EXPECT_EQ(seen[1].text, "bb");
    EXPECT_EQ(seen[2].text, "a text of some length");
    server->SetSplitMode(devserver::SplitMode::Whole);
  }
}

TEST_F(Connection, LoginRequestGetsItsReplyThroughTheHandlerTable) {
  ConnectAndOpen();
  lobby->SendPacket(testsupport::GuestLogin("device-login-test"));
  ASSERT_TRUE(PumpUntil([&] { return CountOf(101) == 1; }));
  EXPECT_EQ(server->CountReceived(100), 1u);
}

TEST_F(Connection, OversizeHeaderIsLoggedOnceAndClosesTheSocket) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->SendOversizeHeader(0));
  ASSERT_TRUE(WaitReal([&] { return server->Connections().empty(); })) << "the client closed its end";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(log.Count("longer than the 3072-byte receive cache"), 1);
  EXPECT_EQ(lobby->QueuedCount(), 0u);
}

TEST_F(Connection, PeerResetIsLoggedOnceWithoutSpinning) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->ResetConnection(0));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(log.Count(std::string(44, '=')), 1) << "one line, then quiet polling";
  EXPECT_TRUE(lobby->IsConnected()) << "the watchdog, not the thread, decides the link is lost";
  lobby->SendPacket(Package(PackCommand::SC_Heart));  // must not raise SIGPIPE
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; })) << "a new connect replaces the lost socket";
}

TEST_F(Connection, MidFrameCloseAndGarbageLoseNothingAlreadyQueued) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->SendRaw(0, ErrorFrame("whole")));
  ASSERT_TRUE(server->CloseMidFrame(0));
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].text, "whole");
  EXPECT_TRUE(WaitReal([&] { return log.Count(std::string(44, '=')) == 1; }));

  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  ASSERT_TRUE(server->SendGarbage(0, 5000));
  std::this_thread::sleep_for(200ms);
  engine::Runtime::RunFrames(5);  // whatever the garbage decodes to, the client goes on
}

TEST_F(Connection, LocalEventNumbersFromTheWireAreDropped) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->SendFrame(0, Package(PackCommand::CC_RefreshUserInfoShowUI)));
  ASSERT_TRUE(server->SendRaw(0, ErrorFrame("after")));
  ASSERT_TRUE(PumpUntil([&] { return CountOf(400) == 1; }));
  EXPECT_EQ(CountOf(1004), 0u);
  EXPECT_EQ(log.Count("local event CC_RefreshUserInfoShowUI"), 1);
}

TEST_F(Connection, HeartbeatReplyResetsTheClockOnTheReceiveThread) {
  ConnectAndOpen();
  Player::AddHeartTime(4.0f);
  ASSERT_TRUE(server->SendFrame(0, Package(PackCommand::SC_Heart)));
  EXPECT_TRUE(WaitReal([] { return Player::HeartTime() == 0.0f; })) << "no frame has run yet";
  EXPECT_EQ(lobby->QueuedCount(), 1u);
}

TEST_F(Connection, ReConnectKeepsTheQueueAndConnectsAfterOneSecond) {
  ConnectAndOpen();
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  lobby->ReConnect();
  ASSERT_TRUE(WaitReal([&] { return server->Connections().empty(); })) << "the old client closed";
  engine::Runtime::RunFrames(27);  // 0.9 s of virtual time
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(CountOf(1004), 2u) << "queued packets survive the reconnect";
  EXPECT_TRUE(server->Connections().empty()) << "no connect before the second is over";
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  EXPECT_EQ(seen.back().command, 1000);
  EXPECT_EQ(server->Connections().size(), 1u);
}

TEST_F(Connection, RepeatedConnectLeavesOneSessionOnTheServer) {
  ConnectAndOpen();
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  EXPECT_TRUE(WaitReal([&] { return server->Connections().size() == 1; }));
}

TEST_F(Connection, HostsByAddressOrByName) {
  struct Case {
    std::string host;
    bool connects;
  };
  const std::vector<Case> cases = {{"127.0.0.1", true}, {"localhost", true}, {"127.0.0.999", false}, {"1.bad.name", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    testsupport::LogCapture log;
    seen.clear();
    lobby->ConnectServer(c.host, server->Port());
    bool opened = PumpUntil([&] { return CountOf(1000) == 1; }, c.connects ? 3000ms : 300ms);
    EXPECT_EQ(opened, c.connects);
    if (!c.connects) {
      // Wait for this host's own attempt, so that a slow first attempt cannot land in the next case.
      const std::string failed(53, '=');
      EXPECT_TRUE(WaitReal([&] { return log.Count(failed) >= 1; }, 2500ms));
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(log.Count(failed), 1) << "one attempt, the next after 3 s";
    }
  }
}

TEST_F(Connection, DestoryWhileBlockedInAReadReturnsPromptly) {
  ConnectAndOpen();
  std::this_thread::sleep_for(50ms);  // the thread now sits in its read
  auto start = std::chrono::steady_clock::now();
  lobby->Destory();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_FALSE(lobby->HasThread());
  EXPECT_TRUE(WaitReal([&] { return server->Connections().empty(); }));
}

TEST_F(Connection, AHandlerErrorEndsOnlyThatMessage) {
  testsupport::LogCapture log;
  NetEventHandler::AddNetEvent(PackCommand::SC_Error_Ret, PackageEventHandler{HandlerKey{this, "Throws"}, [](const std::shared_ptr<Package>& p) {
                                                            p->m_iPosition = 5000;
                                                            p->ReadInt();
                                                          }});
  auto error = std::make_shared<Package>(PackCommand::SC_Error_Ret);
  error->Write(std::string("x"));
  error->m_iPosition = 4;
  lobby->PushPackage(error);
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("error while handling SC_Error_Ret"), 1);
  EXPECT_EQ(CountOf(1004), 1u) << "the next message is still handled";
}

TEST_F(Connection, TheFirstHallConnectionIsTheInstance) {
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetLobby::Instance.Get(), lobby);
  EXPECT_TRUE(object->IsSurvivor());
  engine::SceneObject* copy = engine::SceneObject::Create("HallNetCopy");
  copy->Add<NetLobby>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetLobby::Instance.Get(), lobby);
  EXPECT_EQ(engine::SceneObject::FindGlobal("HallNetCopy"), nullptr) << "a later copy destroys its object";
}

}  // namespace
}  // namespace bingo
