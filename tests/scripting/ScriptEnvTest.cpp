// The shared environment: the housekeeping tick, the local pack version query and the version-file
// reader, the script-bytes map, and the packet functions of the script API.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/CryptologyHelper.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "scripting/LuaCallVelkPackets.h"
#include "scripting/ScriptEnv.h"
#include "scripting/VersionFile.h"
#include "support/ScriptFixture.h"

namespace {

using bingo::ScriptEnv;
using testsupport::RecordingBehaviour;

// Drives the shared script environment and the packet bindings through the engine's own frame
// loop. The first fixture ticks ScriptEnv from a behaviour and notes each change of lastLuaGCTime;
// its other tests check version files, the searcher count and the script-bytes map through static
// ScriptEnv state. The second fixture adds a NetLobby, and its tests push local messages, remove
// the connection, and send a packet over a real loopback socket to a Listener. Planted files are
// followed by Trust() before they are read.
class ScriptEnvTest : public testsupport::ScriptWorld {
 protected:
  // A behaviour that ticks the environment first thing every frame, as the root object does, and
  // records the engine time of every housekeeping step.
  void StartTicking() {
    engine::SceneObject* o = MakeRecorder("Root", "root");
    o->Get<RecordingBehaviour>()->onFrame = [this](RecordingBehaviour&) {
      // A housekeeping step is recognised by its changed time stamp, so the stamp is taken before
      // and after the tick.
      const double before = ScriptEnv::lastLuaGCTime;
      ScriptEnv::Tick();
      if (ScriptEnv::lastLuaGCTime != before) ticks.push_back(ScriptEnv::lastLuaGCTime);
    };
  }
  std::vector<double> ticks;
};

TEST_F(ScriptEnvTest, HousekeepingRunsAtMostOncePerSecondOfEngineTime) {
  struct Case {
    const char* label;
    int frameRate;
    double seconds;
    size_t expectedTicks;
  };
  // A step needs strictly more than one second since the last. At 30 frames a second that is every
  // 31st frame, so 150 frames give 4; at 4 frames it is every 1.25 s, so 5 s give 4; with
  // one-second frames a gap of exactly 1 is not enough, so steps fall at 2, 4 and 6.
  const Case cases[] = {
      {"30 frames a second", 30, 5.0, 4},
      {"frames of exactly one second", 1, 6.0, 3},
      {"4 frames a second", 4, 5.0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Runtime::Reset();
    // Engine time starts again for each case; a stamp left by the case before would hold the steps
    // back.
    ScriptEnv::lastLuaGCTime = 0;
    ticks.clear();
    engine::Time::SetTargetFrameRate(c.frameRate);
    StartTicking();
    engine::Runtime::RunFor(c.seconds);
    EXPECT_EQ(ticks.size(), c.expectedTicks);
    double last = 0;
    for (double t : ticks) {
      EXPECT_GT(t - last, ScriptEnv::LuaGCInterval);
      last = t;
    }
  }
}

TEST_F(ScriptEnvTest, ALongPauseGivesOneTick) {
  StartTicking();
  engine::Runtime::RunFor(0.5);
  ASSERT_TRUE(ticks.empty());
  engine::Time::SetScale(150);  // one frame of 5 s
  engine::Runtime::RunFrames(1);
  engine::Time::SetScale(1);
  ASSERT_EQ(ticks.size(), 1u);
  const double pause = ticks[0];
  // The 5 s frame earned one step, not five, and the next interval counts from it: 0.9 s is too
  // early, 0.9 + 0.2 = 1.1 s is enough.
  engine::Runtime::RunFor(0.9);
  EXPECT_EQ(ticks.size(), 1u);
  engine::Runtime::RunFor(0.2);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_GT(ticks[1] - pause, 1.0);
}

TEST_F(ScriptEnvTest, HousekeepingReleasesReferencesDroppedOffTheMainThread) {
  const auto baseline = bingo::LuaEnv::LiveRefCount();
  ASSERT_TRUE(Run("function f() end"));
  lua_getglobal(L(), "f");
  auto f = std::make_unique<bingo::LuaFunction>(bingo::LuaFunction::At(L(), -1));
  lua_pop(L(), 1);
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline + 1);
  // A reference dropped on another thread does not lower the count by itself; that happens when
  // Tick does its housekeeping on this thread.
  std::thread([&f] { f.reset(); }).join();
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline + 1);  // queued
  // Puts the last step more than the interval back, so the next Tick does its work at once.
  ScriptEnv::lastLuaGCTime = -10;
  ScriptEnv::Tick();
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline);
}

TEST_F(ScriptEnvTest, GetGameVersionReadsTheLocalPackVersion) {
  // A plain string takes the place of the root object, so that Later() can show what QuilHotfix
  // was set to.
  ScriptEnv::pushRootObject = [](lua_State* s) { lua_pushliteral(s, "root object"); };
  EXPECT_EQ(ScriptEnv::GetGameVersion(4), "");  // never downloaded

  // Game 4 is a complete file, game 5 runs but sets no version_code, and game 6 does not compile.
  // The last argument plants them unscrambled.
  PlantScript("Game/Game4/HotfixMain.lua.txt",
              "version_code = { version = '1.0.10' }\nseenCaller = QuilHotfix\nfunction Later() return QuilHotfix end",
              false);
  PlantScript("Game/Game5/HotfixMain.lua.txt", "marker = 5", false);
  PlantScript("Game/Game6/HotfixMain.lua.txt", "version_code = { version = ", false);
  Trust();
  EXPECT_EQ(ScriptEnv::GetGameVersion(4), "1.0.10");
  EXPECT_TRUE(Eval<bool>("seenCaller == nil"));  // the top level runs before the caller is set
  EXPECT_EQ(Eval<std::string>("Later()"), "root object");

  // A file without version_code after a valid one: no stale version.
  EXPECT_EQ(ScriptEnv::GetGameVersion(5), "");
  // The file did run, so the empty result comes from the missing version_code.
  EXPECT_EQ(Eval<int32_t>("marker"), 5);
  log.Clear();
  EXPECT_EQ(ScriptEnv::GetGameVersion(6), "");
  EXPECT_TRUE(log.Contains("LuaException: chunk: "));
  EXPECT_EQ(ScriptEnv::GetGameVersion(4), "1.0.10");
}

TEST_F(ScriptEnvTest, VersionFileListsComeBackInAFixedOrder) {
  PlantScript("Game/Game1/HotfixMain.lua.txt", R"(
    version_code = { version = '2.0' }
    version_lua_list = { b = 'Game/Game1/b.lua', a = 'Game/Game1/a.lua', [2] = 'two', [1] = 'one', [3] = 3 }
    version_assetbundle_list = { scene = 'Game/Game1/Game1Scene/game1.respak' }
  )", false);
  Trust();
  bingo::VersionFileRead read = bingo::VersionFile::ReadLocal(ScriptEnv::Shared(), "Game/Game1/HotfixMain.lua.txt", {});
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.version, "2.0");
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Lua's pairs promises no order, so the lists are held to one: number keys ascending, then
  // names. [3] = 3 is left out because its value is no string.
  EXPECT_EQ(read.luaList, (Entries{{"1", "one"}, {"2", "two"}, {"a", "Game/Game1/a.lua"}, {"b", "Game/Game1/b.lua"}}));
  EXPECT_EQ(read.assetList, (Entries{{"scene", "Game/Game1/Game1Scene/game1.respak"}}));
  EXPECT_TRUE(Eval<bool>("QuilHotfix == nil"));
}

TEST_F(ScriptEnvTest, InitRunsOncePerRun) {
  ASSERT_TRUE(ScriptEnv::bInit);
  const int searchers = Eval<int32_t>("#package.searchers");
  EXPECT_EQ(searchers, 1);
  // The environment is already initialised here; a second Init must not add another searcher.
  ScriptEnv::Init();
  EXPECT_EQ(Eval<int32_t>("#package.searchers"), 1);
  EXPECT_EQ(&ScriptEnv::Shared(), &ScriptEnv::Shared());
}

TEST_F(ScriptEnvTest, TheScriptBytesMapIsLive) {
  ScriptEnv::downLuaScriptDict["a"] = {'x', 'y'};
  // The script works on the C++ map itself: it reads the entry put in from C++, and its own write
  // of b is seen there. A missing key reads as nil, and a value that is no ByteArray raises an
  // error.
  ASSERT_TRUE(Run("d = GameManager.downLuaScriptDict; d['b'] = ByteArray.FromString('lua')"));
  EXPECT_EQ(Eval<std::string>("d['a']:ToString()"), "xy");
  EXPECT_TRUE(Eval<bool>("d:ContainsKey('b') and d.Count == 2 and d['zz'] == nil"));
  EXPECT_EQ(ScriptEnv::downLuaScriptDict["b"], (bingo::ByteArray{'l', 'u', 'a'}));
  EXPECT_FALSE(Run("d['c'] = 'a string is not a ByteArray'"));
}

class PacketApiTest : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    // The tests reach this object through NetLobby::Instance, after it has lived through one
    // frame.
    engine::SceneObject::Create("HallNet")->Add<bingo::NetLobby>();
    engine::Runtime::RunFrames(1);
  }
};

TEST_F(PacketApiTest, LocalMessagesPushedByScriptsAreDispatchedInALaterFrame) {
  // Three packets are pushed but two arrive: the one of type 1 holding 7, and the one given to
  // PushPackage directly, whose empty body reads as 0. The one of type 0, holding 8, is never
  // dispatched.
  ASSERT_TRUE(Run(R"(
    got = {}
    NetEventHandler.AddNetEvent(1033, function(p) p:ResetLocalMessage(); got[#got + 1] = p:ReadInt() end)
    local p = LuaCallVelk.LuaNewPackage(1033)
    p:Write(7)
    LuaCallVelk.LuaPushLocalMessage(1, p)
    local q = LuaCallVelk.LuaNewPackage(1033)
    q:Write(8)
    LuaCallVelk.LuaPushLocalMessage(0, q)
    NetLobby.Instance:PushPackage(LuaCallVelk.LuaNewPackage(1033))
  )"));
  EXPECT_EQ(Eval<int32_t>("#got"), 0);
  EXPECT_TRUE(Eval<bool>("NetLobby.Instance ~= nil and not NetLobby.hallNetHasOpen"));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Eval<int32_t>("#got"), 2);
  EXPECT_EQ(Eval<int32_t>("got[1]"), 7);
  EXPECT_EQ(Eval<int32_t>("got[2]"), 0);
}

TEST_F(PacketApiTest, TheHandOverMessageIsLoggedForEveryConnectionType) {
  const char* line = "！！！！！！！！！！！！！！！！！！！！！！！！！！LuaPushLocalMessage  1021消息发给游戏场景了";
  ASSERT_TRUE(Run("LuaCallVelk.LuaPushLocalMessage(0, LuaCallVelk.LuaNewPackage(1021))"));
  EXPECT_EQ(log.Count(line), 1);
  ASSERT_TRUE(Run("LuaCallVelk.LuaPushLocalMessage(1, LuaCallVelk.LuaNewPackage(1020))"));
  // Packet 1021 with type 0 wrote the line without being queued; 1020 with type 1 is queued
  // without writing it. So the line count stays 1 and the queue holds one packet.
  EXPECT_EQ(log.Count(line), 1);
  EXPECT_EQ(bingo::NetLobby::Instance->QueuedCount(), 1u);
}

TEST_F(PacketApiTest, WithoutAHallConnectionPacketsGoNowhere) {
  engine::Destroy(&bingo::NetLobby::Instance->Object());
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(Run(R"(
    gone = NetLobby.Instance == nil
    LuaCallVelk.LuaSendPackage(1, LuaCallVelk.LuaNewPackage(4))
    LuaCallVelk.LuaPushLocalMessage(1, LuaCallVelk.LuaNewPackage(1004))
  )"));
  EXPECT_TRUE(Eval<bool>("gone"));
  EXPECT_TRUE(log.Contains("LuaPushLocalMessage: no hall connection"));
}

// A loopback listener that takes one client and reads what it sends.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address asks for port 0, so the system picks a free port and getsockname below
    // tells which one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() {
    if (client_ >= 0) ::close(client_);
    ::close(fd_);
  }
  int Port() const { return port_; }
  // Waits at most 3 seconds, so a client that does not come fails the test and cannot hang it.
  bool Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 3000) != 1) return false;
    client_ = ::accept(fd_, nullptr, nullptr);
    return client_ >= 0;
  }
  // Bytes that arrive within the wait.
  std::vector<uint8_t> Read(int waitMs) {
    std::vector<uint8_t> out;
    pollfd p{client_, POLLIN, 0};
    // waitMs covers only the first chunk; later ones get 50 ms each, which gathers a packet split
    // over several reads. A timeout, a closed peer or an error ends the loop with what has
    // arrived.
    while (::poll(&p, 1, waitMs) == 1) {
      uint8_t buf[4096];
      const ssize_t n = ::recv(client_, buf, sizeof buf, 0);
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
      waitMs = 50;
    }
    return out;
  }

 private:
  int fd_ = -1;
  int client_ = -1;
  int port_ = 0;
};

TEST_F(PacketApiTest, ScriptsSendOnTheHallConnectionOnlyForANonZeroType) {
  Listener server;
  bingo::NetLobby::Instance->ConnectServer("127.0.0.1", server.Port());
  ASSERT_TRUE(server.Accept());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Accepting on the listener's side does not yet mean that the lobby reports itself connected, so
  // frames run until it does or 3 seconds have passed.
  while (!bingo::NetLobby::Instance->IsConnected() && std::chrono::steady_clock::now() < deadline) {
    engine::Runtime::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bingo::NetLobby::Instance->IsConnected());
  server.Read(100);  // whatever the connection sends on its own

  ASSERT_TRUE(Run("local p = LuaCallVelk.LuaNewPackage(130); p:Write(9); LuaCallVelk.LuaSendPackage(0, p)"));
  EXPECT_TRUE(server.Read(200).empty());
  ASSERT_TRUE(Run("local p = LuaCallVelk.LuaNewPackage(130); p:Write(9); LuaCallVelk.LuaSendPackage(2, p)"));
  std::vector<uint8_t> frame = server.Read(2000);
  // The expected bytes come from a second package with the same number and value, encrypted in
  // place because the connection carries the encrypted form.
  bingo::Package expected(130);
  expected.Write(int32_t{9});
  std::vector<uint8_t> wire = expected.GetBuffer();
  bingo::CryptologyHelper::EncryptByteArr(wire);
  EXPECT_EQ(frame, wire);
}

}  // namespace
