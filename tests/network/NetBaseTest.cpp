/*
 * Runs a real hall connection over loopback sockets against a server started for each test, and
 * checks framing, reconnecting, time-outs and shutdown. The client's receive thread cuts the byte
 * stream into packages and queues them; engine frames then dispatch them to handlers, and the
 * fixture's handler appends what it gets to one list. PumpUntil is therefore used for anything
 * that must be dispatched, and WaitReal, which runs no frames, for what the threads do on their
 * own. Handlers, player state and the lobby's statics belong to the process, so the fixture resets
 * them around every test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/HostLookup.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/LogCapture.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

namespace bingo {
namespace {

using testsupport::PumpUntil;
using testsupport::WaitReal;

using namespace std::chrono_literals;

// The client logs a row of 53 equals signs for a failed connect and one of 44 for a failed read,
// and the tests count these rows. A row of 53 contains one of 44, so a search for the shorter row
// also finds connect failures.
const std::string kConnectFailed(53, '=');
const std::string kReadFailed(44, '=');

// Counts the links in /proc/self/fd, which exists on Linux only. The directory being read holds a
// descriptor of its own, but it is counted in each call alike, so comparing two results still
// works.
size_t OpenDescriptors() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) n += entry.is_symlink() ? 1 : 0;
  return n;
}

// A loopback socket that takes part in no connection: bound and not listening, connects to its port
// are refused; listening with a full backlog, they are never answered.
class LocalPort {
 public:
  enum Kind { Refuses, NeverAnswers };
  explicit LocalPort(Kind kind) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one and getsockname below reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (kind == NeverAnswers) {
      ::listen(fd_, 0);
      // The one connection a backlog of 0 holds; later handshakes are dropped and stay in progress.
      filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
  }
  ~LocalPort() {
    // The filler exists only for NeverAnswers; for Refuses it is still -1 and there is nothing to
    // close.
    if (filler_ >= 0) ::close(filler_);
    ::close(fd_);
  }
  int Port() const { return port_; }

 private:
  // Stays open for the object's whole life, so that the port is not handed to anyone else while a
  // test connects to it.
  int fd_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

// Lookups that stay pending until released: a resolver that never answers.
struct StuckResolver {
  // Holds a share of the resolver, so that its destructor can still lock and count even after the
  // test has let go of its own pointer.
  struct Lookup : HostLookup {
    explicit Lookup(std::shared_ptr<StuckResolver> r) : resolver(std::move(r)) {}
    // Being destroyed is how a lookup is given up, so dropped counts the lookups the client
    // abandoned or finished with.
    ~Lookup() override {
      std::lock_guard<std::mutex> lock(resolver->mutex);
      ++resolver->dropped;
    }
    // Answers Pending until Release, then Failed. It never reports Done and never writes an
    // address, so a released lookup ends without leading to a connection.
    State Poll(in_addr*, std::string* error) override {
      std::lock_guard<std::mutex> lock(resolver->mutex);
      if (!resolver->released) return State::Pending;
      *error = "released by the test";
      return State::Failed;
    }
    std::shared_ptr<StuckResolver> resolver;
  };

  static std::shared_ptr<StuckResolver> Install() {
    auto resolver = std::make_shared<StuckResolver>();
    // The factory keeps the resolver alive as well, until TearDown installs an empty one.
    HostLookup::SetFactoryForTests([resolver](const std::string& host) -> std::unique_ptr<HostLookup> {
      {
        std::lock_guard<std::mutex> lock(resolver->mutex);
        resolver->hosts.push_back(host);
      }
      return std::make_unique<Lookup>(resolver);
    });
    return resolver;
  }
  // Goes through Hosts for the lock. Locking here too would deadlock, as std::mutex cannot be
  // taken twice by one thread.
  size_t Started() { return Hosts().size(); }
  // Returns a copy made under the lock, because lookups may be started on the receive thread while
  // the test reads the list.
  std::vector<std::string> Hosts() {
    std::lock_guard<std::mutex> lock(mutex);
    return hosts;
  }
  int Dropped() {
    std::lock_guard<std::mutex> lock(mutex);
    return dropped;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
  }

  // Guards the three fields below, which the test and the client's thread both use.
  std::mutex mutex;
  std::vector<std::string> hosts;
  int dropped = 0;
  bool released = false;
};

// Runs fn on a thread of its own; true when it returned within the limit. A call that does not
// return is let go by unblock, so that the test can end and report it.
bool ReturnsWithin(std::chrono::milliseconds limit, const std::function<void()>& fn, const std::function<void()>& unblock) {
  // The async policy forces a new thread. A deferred call would not start until it was waited for,
  // and the limit would measure nothing.
  auto done = std::async(std::launch::async, fn);
  bool returned = done.wait_for(limit) == std::future_status::ready;
  // The wait after this has no limit, so unblock must really make fn return. The result stays
  // false even when fn ends after being unblocked.
  if (!returned) unblock();
  done.wait();
  return returned;
}

// One dispatched message. The text is filled in for SC_Error_Ret only and is empty for the other
// commands.
struct Seen {
  int32_t command;
  std::string text;
};

// Handlers run during frames, which the test itself drives, so seen needs no lock. The pointers
// object and lobby are plain references into the scene and are not valid after TearDown.
class Connection : public ::testing::Test {
 public:  // the case tables drive the fixture
  void SetUp() override {
    // The hall connection's login reply and re-login write preferences: never into the real folder.
    savedPersistent_ = engine::Folders::Persistent();
    engine::Folders::SetPersistent(persistent_.Path());
    engine::Runtime::Reset();
    NetEventHandler::ResetForTests();
    Player::ResetForTests();
    NetLobby::ResetForTests();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    // Only these five commands are recorded. A test that expects another one in seen has to add it
    // here.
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
    HostLookup::SetFactoryForTests({});
    server.reset();
    NetEventHandler::ResetForTests();
    NetLobby::ResetForTests();
    Player::ResetForTests();
    // The preferences are closed before the real folder is put back, so that nothing the test
    // stored can end up there.
    engine::Prefs::Close();
    engine::Folders::SetPersistent(savedPersistent_);
  }
  testsupport::TempDir persistent_{"netbase"};
  std::filesystem::path savedPersistent_;

  // Tests pass plain numbers: 1000 is CC_HallNet_Open, 101 is SC_Login_Ret, 400 is SC_Error_Ret
  // and 1004 is CC_RefreshUserInfoShowUI.
  size_t CountOf(int32_t command) const {
    size_t n = 0;
    for (const Seen& s : seen) n += s.command == command ? 1 : 0;
    return n;
  }
  // Leaves one open connection, known to both sides, and an empty seen. A later wait for
  // CountOf(1000) == 1 therefore means a new open event, not this one.
  void ConnectAndOpen() {
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; })) << "the open event arrives";
    // The client can be open before the server has taken the connection in, and tests go on to
    // address it as connection 0.
    ASSERT_TRUE(server->WaitForConnections(1, 2s));
    // The hall upkeep's heartbeats would mix with the messages these cases count.
    NetLobby::hallNetHasOpen = false;
    seen.clear();
  }
  // Builds the bytes of an SC_Error_Ret message as they travel on the wire, scrambled in place,
  // for SendRaw. Tests can then join frames or place them next to broken data.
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
  // Waits without running frames, so both packages stay queued until the test dispatches them one
  // at a time.
  ASSERT_TRUE(WaitReal([&] { return lobby->QueuedCount() == 2; }));
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "first");
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, std::string(60, 's'));
}

// Single bytes cut a frame even inside its header, so the client must be able to keep an
// incomplete header as well as an incomplete body between reads.
TEST_F(Connection, FramesCutAcrossWritesAreReassembled) {
  for (devserver::SplitMode mode : {devserver::SplitMode::SingleBytes, devserver::SplitMode::RandomPieces}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The second round goes on using the first round's connection, so the receive cache must be
    // left in order by the round before it.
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
  // Leaves time for a second log line, which would show the same header being handled again.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(log.Count("longer than the 3072-byte receive cache"), 1);
  EXPECT_EQ(lobby->QueuedCount(), 0u);
}

TEST_F(Connection, PeerResetIsLoggedOnceWithoutSpinning) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->ResetConnection(0));
  // A thread that kept reading the dead socket would log many rows within this second.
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
  // Ends the connection partway through a frame that follows the whole one. The whole frame must
  // still be dispatched, and the unfinished rest shows only as one failed read.
  ASSERT_TRUE(server->CloseMidFrame(0));
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].text, "whole");
  EXPECT_TRUE(WaitReal([&] { return log.Count(kReadFailed) == 1; }));

  // The server's garbage is seeded: its first four bytes announce a frame far over the cache.
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  ASSERT_TRUE(server->WaitForConnections(1, 2s));
  seen.clear();
  ASSERT_TRUE(server->SendRaw(0, ErrorFrame("before the garbage")));
  ASSERT_TRUE(server->SendGarbage(0, 5000));
  ASSERT_TRUE(WaitReal([&] { return server->Connections().empty(); })) << "the client closes a stream it cannot cut";
  EXPECT_EQ(log.Count("longer than the 3072-byte receive cache"), 1);
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; })) << "the frame queued before the garbage is still handled";
  EXPECT_EQ(seen[0].command, 400);
  EXPECT_EQ(seen[0].text, "before the garbage");
  // One message is dispatched per frame, so five frames would bring out anything made from the
  // garbage.
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(seen.size(), 1u) << "nothing of the garbage is dispatched";
  EXPECT_EQ(lobby->QueuedCount(), 0u);

  lobby->ConnectServer("127.0.0.1", server->Port());
  EXPECT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; })) << "and the client connects again";
}

TEST_F(Connection, LocalEventNumbersFromTheWireAreDropped) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->SendFrame(0, Package(PackCommand::CC_RefreshUserInfoShowUI)));
  // Serves as a marker. Frames keep their order, so once this one has been dispatched, a local
  // event accepted before it would have been dispatched already, and the zero count below is
  // final.
  ASSERT_TRUE(server->SendRaw(0, ErrorFrame("after")));
  ASSERT_TRUE(PumpUntil([&] { return CountOf(400) == 1; }));
  EXPECT_EQ(CountOf(1004), 0u);
  EXPECT_EQ(log.Count("local event CC_RefreshUserInfoShowUI"), 1);
}

TEST_F(Connection, HeartbeatReplyResetsTheClockOnTheReceiveThread) {
  ConnectAndOpen();
  // Moves the clock away from zero first, so that reading zero afterwards proves a reset.
  Player::AddHeartTime(4.0f);
  ASSERT_TRUE(server->SendFrame(0, Package(PackCommand::SC_Heart)));
  EXPECT_TRUE(WaitReal([] { return Player::HeartTime() == 0.0f; })) << "no frame has run yet";
  EXPECT_EQ(lobby->QueuedCount(), 1u);
}

// Checks three things about ReConnect: the old socket is closed at once, the queue is kept, and
// the new connect waits for one second of engine time.
TEST_F(Connection, ReConnectKeepsTheQueueAndConnectsAfterOneSecond) {
  ConnectAndOpen();
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  lobby->ReConnect();
  ASSERT_TRUE(WaitReal([&] { return server->Connections().empty(); })) << "the old client closed";
  // 27 frames for 0.9 s means 30 frames a second, so the pause still has about three frames to go.
  engine::Runtime::RunFrames(27);  // 0.9 s of virtual time
  // Engine time stands still here, but a connect started too early would have real time to reach
  // the server.
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(CountOf(1004), 2u) << "queued packets survive the reconnect";
  EXPECT_TRUE(server->Connections().empty()) << "no connect before the second is over";
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  EXPECT_EQ(seen.back().command, 1000);
  EXPECT_TRUE(server->WaitForConnections(1, 2s));
  EXPECT_EQ(server->Connections().size(), 1u);
}

TEST_F(Connection, RepeatedConnectLeavesOneSessionOnTheServer) {
  ConnectAndOpen();
  const std::vector<int> before = server->Connections();
  ASSERT_EQ(before.size(), 1u);
  std::this_thread::sleep_for(50ms);  // the thread now sits in its read of the old socket
  lobby->ConnectServer("127.0.0.1", server->Port());
  bool opened = PumpUntil([&] { return CountOf(1000) == 1; });
  if (!opened) server->CloseConnection(before[0]);  // frees a thread stuck in the old read
  ASSERT_TRUE(opened) << "the old socket still holds the receive thread";
  ASSERT_TRUE(WaitReal([&] {
    // The connection's number has to differ as well as the count, or the old session alone would
    // satisfy the check.
    std::vector<int> now = server->Connections();
    return now.size() == 1 && now[0] != before[0];
  })) << "the server saw the old connection close and keeps the new one";
  const int current = server->Connections()[0];
  lobby->SendPacket(testsupport::GuestLogin("device-repeated-connect"));
  ASSERT_TRUE(PumpUntil([&] { return CountOf(101) == 1; }));
  // The hall connection's own upkeep (heartbeats, its re-login on a later open) may send too: every
  // frame the server received went out on the new session.
  const auto received = server->Received();
  ASSERT_GE(server->CountReceived(static_cast<int32_t>(PackCommand::CS_Login)), 1u);
  for (const auto& frame : received)
    EXPECT_EQ(frame.connection, current) << "command " << frame.command << " went out on the old session";
  EXPECT_EQ(server->Connections(), (std::vector<int>{current}));
}

// The hook stops the first connect after its socket is connected but before the client gets it. A
// second ConnectServer then replaces the client, and the first socket must be closed instead of
// being taken for the new connection.
TEST_F(Connection, AConnectFinishingOnAReplacedClientDoesNotMarkTheNewOneConnected) {
  std::mutex mutex;
  std::condition_variable changed;
  bool inHook = false, release = false;
  int calls = 0;
  // Holds the first connect between its socket's connect and its hand-over to the client.
  lobby->SetConnectedHookForTests([&] {
    std::unique_lock<std::mutex> lock(mutex);
    // Only the first call is held. The replacing connect passes straight through, so it cannot
    // block on the same wait.
    if (calls++ > 0) return;
    inHook = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  lobby->ConnectServer("127.0.0.1", server->Port());
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 3s, [&] { return inHook; }));
  }
  // The server already sees the first connection although the client has not taken it over, which
  // is exactly the moment the test needs.
  ASSERT_TRUE(server->WaitForConnections(1, 2s));
  const int first = server->Connections()[0];
  lobby->ConnectServer("127.0.0.1", server->Port());  // replaces the client while the first connect ends
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();

  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  ASSERT_TRUE(WaitReal([&] {
    std::vector<int> now = server->Connections();
    return now.size() == 1 && now[0] != first;
  })) << "the first socket is closed and the new client connects on its own";
  // Both connects reached the hook, so the second one made a socket of its own, while the single
  // open event shows that the first was not announced.
  EXPECT_EQ(calls, 2);
  lobby->SendPacket(testsupport::GuestLogin("device-replaced-connect"));
  EXPECT_TRUE(PumpUntil([&] { return CountOf(101) == 1; })) << "the connection marked connected is the live one";
  EXPECT_EQ(CountOf(1000), 1u);
}

TEST_F(Connection, FailedConnectAttemptsKeepTheDescriptorCountFlat) {
  testsupport::LogCapture log;
  LocalPort closed(LocalPort::Refuses);
  // Replaces the usual retry pause, so that 200 more attempts fit easily within the limit.
  lobby->SetConnectRetryForTests(2ms);
  lobby->ConnectServer("127.0.0.1", closed.Port());
  // The count is taken after a few failures, when whatever the client opens once and keeps is
  // already included.
  ASSERT_TRUE(WaitReal([&] { return log.Count(kConnectFailed) >= 3; }));
  const size_t before = OpenDescriptors();
  const int attempts = log.Count(kConnectFailed);
  // With 3 attempts at the start this waits for 203, so even a loss on every second attempt would
  // show as about 100 descriptors.
  ASSERT_TRUE(WaitReal([&] { return log.Count(kConnectFailed) >= attempts + 200; }, 20s));
  // At most the one attempt in progress while counting.
  EXPECT_LE(OpenDescriptors(), before + 1) << "one descriptor lost per failed attempt";
  EXPECT_EQ(log.Count(kConnectFailed), log.Count("Connection refused"));
}

// Each case brings a new connection into one state in which its thread waits for something
// different, then checks that Destory ends the thread without waiting that out.
TEST_F(Connection, DestoryReturnsPromptlyInEveryState) {
  struct Case {
    const char* state;
    std::function<void(Connection&, testsupport::LogCapture&)> reach;
  };
  // Both live outside the cases because the unblock step needs them: releasing the lookup or
  // closing the port frees a thread that is still stuck.
  std::shared_ptr<StuckResolver> resolver;
  std::unique_ptr<LocalPort> port;
  const std::vector<Case> cases = {
      {"looking up a name that never resolves",
       [&](Connection& f, testsupport::LogCapture&) {
         resolver = StuckResolver::Install();
         f.lobby->ConnectServer("hall.never-resolves.test", f.server->Port());
         ASSERT_TRUE(WaitReal([&] { return resolver->Started() == 1; }));
       }},
      {"connecting to a port that never answers",
       [&](Connection& f, testsupport::LogCapture&) {
         port = std::make_unique<LocalPort>(LocalPort::NeverAnswers);
         f.lobby->ConnectServer("127.0.0.1", port->Port());
         // A connect in progress leaves no log line or event to wait for, so the test allows it a
         // fixed time to begin.
         std::this_thread::sleep_for(200ms);
       }},
      {"waiting to retry a refused connect",
       [&](Connection& f, testsupport::LogCapture& log) {
         port = std::make_unique<LocalPort>(LocalPort::Refuses);
         f.lobby->ConnectServer("127.0.0.1", port->Port());
         ASSERT_TRUE(WaitReal([&] { return log.Count(kConnectFailed) == 1; }));
       }},
      {"reading an idle connection", [](Connection& f, testsupport::LogCapture&) { f.ConnectAndOpen(); }},
      {"paused between a reconnect's close and its connect",
       [](Connection& f, testsupport::LogCapture&) {
         f.ConnectAndOpen();
         // No frame runs after this, so the engine-time pause cannot end before Destory is called.
         f.lobby->ReConnect();
       }},
      {"closed", [](Connection& f, testsupport::LogCapture&) {
         f.ConnectAndOpen();
         f.lobby->Close();
       }},
      {"after the server reset the link",
       [](Connection& f, testsupport::LogCapture& log) {
         f.ConnectAndOpen();
         ASSERT_TRUE(f.server->ResetConnection(0));
         ASSERT_TRUE(WaitReal([&] { return log.Count(kReadFailed) == 1; }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Every case gets its own server and connection. The framework's SetUp has already run, so the
    // first pass discards an unused set, and its TearDown removes the last one.
    TearDown();
    SetUp();
    testsupport::LogCapture log;
    resolver.reset();
    // An ASSERT inside reach leaves only that lambda; this turns it into the end of the test, so
    // Destory is not judged in a state that was never reached.
    ASSERT_NO_FATAL_FAILURE(c.reach(*this, log));
    // Without a running thread a quick return would prove nothing, so each state must still have
    // one, even the closed one.
    ASSERT_TRUE(lobby->HasThread());
    // Far beyond a prompt return, far below a resolver's or a connect's own time-outs.
    EXPECT_TRUE(ReturnsWithin(2s, [&] { lobby->Destory(); }, [&] {
      if (resolver) resolver->Release();
      port.reset();
    }));
    EXPECT_FALSE(lobby->HasThread());
    if (resolver) {
      EXPECT_EQ(resolver->Dropped(), 1) << "the lookup was given up";
    }
    port.reset();
  }
}

// The receive thread waits on a lookup that stays pending, so the new address can be reached only
// if the request interrupts that wait and drops the lookup.
TEST_F(Connection, ANewAddressAbandonsALookupThatNeverResolves) {
  auto resolver = StuckResolver::Install();
  lobby->ConnectServer("hall.never-resolves.test", server->Port());
  ASSERT_TRUE(WaitReal([&] { return resolver->Started() == 1; }));
  lobby->ConnectServer("127.0.0.1", server->Port());
  bool opened = PumpUntil([&] { return CountOf(1000) == 1; });
  if (!opened) resolver->Release();  // lets the thread go, so that the test ends and reports
  ASSERT_TRUE(opened) << "the new address is connected while the old name hangs";
  EXPECT_EQ(resolver->Dropped(), 1);
  // Only the name is listed: the numeric address was connected to without asking the resolver.
  EXPECT_EQ(resolver->Hosts(), (std::vector<std::string>{"hall.never-resolves.test"}));
}

TEST_F(Connection, SystemLookupsResolveAndAreReleasedWhenDropped) {
  // Names answered by the hosts file only: nothing leaves the machine.
  lobby->ConnectServer("localhost", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  // The returned lookup is not kept, so it is destroyed while its request may still be running.
  for (int i = 0; i < 50; ++i) HostLookup::Start("localhost");  // dropped at once: cancelled or set aside
  auto done = HostLookup::Start("localhost");
  in_addr address{};
  std::string error;
  ASSERT_TRUE(WaitReal([&] { return done->Poll(&address, &error) != HostLookup::State::Pending; }));
  // Polling again after the end gives the same result, so the caller need not save the first
  // answer.
  ASSERT_EQ(done->Poll(&address, &error), HostLookup::State::Done) << error;
  EXPECT_EQ(ntohl(address.s_addr), INADDR_LOOPBACK);
  // A request that could not be cancelled is set aside until it ends. The count has to fall back
  // to zero, or each dropped lookup would leave something behind.
  EXPECT_TRUE(WaitReal([] { return HostLookup::AbandonedCount() == 0; })) << "set-aside requests are released";
}

TEST_F(Connection, ASendThePeerDoesNotTakeTimesOutOnceAndClosesTheLink) {
  testsupport::LogCapture log;
  lobby->SetSendTimeout(200ms);
  ConnectAndOpen();
  server->SetReadPaused(true);
  Package big(PackCommand::CS_TestEdit);
  // Each package carries 64 KiB, so the buffers between client and server fill after a limited
  // number of sends.
  big.Write(std::vector<uint8_t>(64 * 1024, 0x5A), 64 * 1024);
  // Stays -1 while no send has failed. The worker thread writes it, and the test reads it only
  // after ReturnsWithin has waited for that thread to finish.
  int failedAt = -1;
  bool returned = ReturnsWithin(
      10s,
      [&] {
        // The limit of 2000 sends, about 125 MiB, only keeps the loop finite; the loop ends at the
        // first failed send.
        for (int i = 0; i < 2000 && failedAt < 0; ++i) {
          if (!lobby->SendPacket(big)) failedAt = i;
        }
      },
      [&] { server->SetReadPaused(false); });
  ASSERT_TRUE(returned) << "a send to a peer that stopped reading never ended";
  ASSERT_GE(failedAt, 1) << "sends fill the buffers first, then one times out";
  EXPECT_EQ(log.Count("send failed, closing the connection: timed out"), 1);
  EXPECT_FALSE(lobby->SendPacket(Package(PackCommand::SC_Heart))) << "the link is closed";
  EXPECT_EQ(log.Count("send failed"), 1) << "logged once";
  EXPECT_EQ(log.Count(kReadFailed), 0) << "the receive side does not report this side's close";
  EXPECT_TRUE(lobby->IsConnected()) << "the watchdog, not the thread, decides the link is lost";

  server->SetReadPaused(false);
  EXPECT_TRUE(WaitReal([&] { return server->Connections().empty(); }, 5s)) << "the server sees the client's end close";
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; }));
  EXPECT_TRUE(lobby->SendPacket(testsupport::GuestLogin("device-after-timeout")));
  EXPECT_TRUE(PumpUntil([&] { return CountOf(101) == 1; }));
}

TEST_F(Connection, TheReceiveThreadSleepsOnceTheSocketIsGone) {
  testsupport::LogCapture log;
  ConnectAndOpen();
  ASSERT_TRUE(server->ResetConnection(0));
  ASSERT_TRUE(WaitReal([&] { return log.Count(kReadFailed) == 1; }));
  // Lets the thread finish the pass in which it logged the failure, so that this pass is not
  // counted as a later wake.
  std::this_thread::sleep_for(20ms);
  const uint64_t wakes = lobby->ReceiveWakeCountForTests();
  std::this_thread::sleep_for(300ms);
  // Polling every 2 ms would wake about 150 times here.
  EXPECT_LE(lobby->ReceiveWakeCountForTests() - wakes, 2u);
  lobby->ConnectServer("127.0.0.1", server->Port());
  EXPECT_TRUE(PumpUntil([&] { return CountOf(1000) == 1; })) << "a connect request wakes it";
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
    // A host that should fail gets only 300 ms, since there is no open event to wait for.
    bool opened = PumpUntil([&] { return CountOf(1000) == 1; }, c.connects ? 3000ms : 300ms);
    EXPECT_EQ(opened, c.connects);
    if (!c.connects) {
      // Wait for this host's own attempt, so that a slow first attempt cannot land in the next case.
      const std::string failed(53, '=');
      EXPECT_TRUE(WaitReal([&] { return log.Count(failed) >= 1; }, 2500ms));
      // Gives a second attempt the chance to show up; with the normal pause of 3 s there must be
      // none yet.
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(log.Count(failed), 1) << "one attempt, the next after 3 s";
    }
  }
}

// A server that refuses for a long time must not cost the client a descriptor per retry.
TEST_F(Connection, DestoryWhileBlockedInAReadReturnsPromptly) {
  ConnectAndOpen();
  std::this_thread::sleep_for(50ms);  // the thread now sits in its read
  // Measured directly and without a way to unblock, because a read on an idle connection has
  // nothing else to end it.
  auto start = std::chrono::steady_clock::now();
  lobby->Destory();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_FALSE(lobby->HasThread());
  EXPECT_TRUE(WaitReal([&] { return server->Connections().empty(); }));
}

TEST_F(Connection, AHandlerErrorEndsOnlyThatMessage) {
  testsupport::LogCapture log;
  // Added next to the fixture's Record handler under a key of its own, so the same message reaches
  // both.
  NetEventHandler::AddNetEvent(PackCommand::SC_Error_Ret, PackageEventHandler{HandlerKey{this, "Throws"}, [](const std::shared_ptr<Package>& p) {
                                                            // 5000 is far past the end of a package holding one
                                                            // letter, so ReadInt fails inside the handler.
                                                            p->m_iPosition = 5000;
                                                            p->ReadInt();
                                                          }});
  auto error = std::make_shared<Package>(PackCommand::SC_Error_Ret);
  error->Write(std::string("x"));
  // The package has just been written, so its position is set by hand before Record reads the text
  // from it.
  error->m_iPosition = 4;
  lobby->PushPackage(error);
  lobby->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  // One frame for each message: the first meets the error, and the second shows that dispatching
  // goes on.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("error while handling SC_Error_Ret"), 1);
  EXPECT_EQ(CountOf(1004), 1u) << "the next message is still handled";
}

TEST_F(Connection, TheFirstHallConnectionIsTheInstance) {
  // The instance is checked only after a frame has run, and the copy below gets its own frame in
  // the same way.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetLobby::Instance.Get(), lobby);
  EXPECT_TRUE(object->IsSurvivor());
  engine::SceneObject* copy = engine::SceneObject::Create("HallNetCopy");
  copy->Add<NetLobby>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetLobby::Instance.Get(), lobby);
  // The whole object goes, not only the component, so anything else placed on a second hall object
  // would be lost with it.
  EXPECT_EQ(engine::SceneObject::FindGlobal("HallNetCopy"), nullptr) << "a later copy destroys its object";
}

}  // namespace
}  // namespace bingo
