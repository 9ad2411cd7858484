// One round through the ready room end to end: the development hall server with its rooms at a time
// factor (in-process, or a running bingo-devserver named by BINGO_ROOM_SERVER; driven through its
// control lines either way), the client's real hall connection logged in as a guest, the shipped
// persistent canvases and "Ready" scene, level 1's bundles, and a level script (test data beside this
// file, scrambled and signed with a key made for the test, as downloaded scripts are) that plays the
// level's part of the round on a surviving object. The UI driver taps the card button; the frame loop
// and the wall clock run at the server's factor. Back in the room the tree dump shows what the player
// sees: the wait texts, the level-up window, the level it unlocks, and the bar's new balance.
//
// The client is in-process rather than the executable: the executable runs only the scripts of the
// packed content, and a test script has no way into it without changing the shipped content.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <lua.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "engine/base/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/CryptologyHelper.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CountDownToBegain.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "scripting/ScriptedComponents.h"
#include "support/DigestSigner.h"
#include "support/RoomWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace bingo;

constexpr double kScale = 10;
constexpr int32_t kGame = 1;
constexpr const char* kScriptPath = "LuaScript/e2e/LevelRound";
constexpr int32_t kCost = 10;  // one card of level 1 at the multiple x1

int32_t Cmd(PackCommand c) { return static_cast<int32_t>(c); }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dump line of the first object of that name, without its indent: the name, then what its
// components show.
std::string DumpLine(const std::string& dump, const std::string& name) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, name.size(), name) != 0) continue;
    const auto end = start + name.size();
    if (end == line.size() || line[end] == ' ') return line.substr(start);
  }
  return "";
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The hall server the road plays against, driven only through its hall port and its control lines:
// an in-process one by default, or a running bingo-devserver named by BINGO_ROOM_SERVER as
// "HALLPORT CONTROLPORT TIMESCALE" (tools/devserver/README.md, "Rooms").
class RoadServer {
 public:
  virtual ~RoadServer() = default;
  virtual uint16_t HallPort() const = 0;
  virtual double TimeScale() const = 0;
  // One control line and its answer; `room list` answers with all its lines.
  virtual std::string Control(const std::string& line) = 0;
};

class InProcessServer : public RoadServer {
 public:
  explicit InProcessServer(double scale) : scale_(scale) {
    devserver::HallOptions options;
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.timeScale = scale;
    options.seed = 5;
    options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
    server_ = std::make_unique<devserver::HallServer>(options);
    started_ = server_->Start();
  }
  bool Started() const { return started_; }
  uint16_t HallPort() const override { return server_->Port(); }
  double TimeScale() const override { return scale_; }
  std::string Control(const std::string& line) override { return devserver::ExecuteControlLine(*server_, line); }

 private:
  double scale_;
  std::unique_ptr<devserver::HallServer> server_;
  bool started_ = false;
};

class RunningServer : public RoadServer {
 public:
  RunningServer(uint16_t hall, uint16_t control, double scale) : hall_(hall), scale_(scale) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(control);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RunningServer() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connected() const { return fd_ >= 0; }
  uint16_t HallPort() const override { return hall_; }
  double TimeScale() const override { return scale_; }
  std::string Control(const std::string& line) override {
    const std::string sent = line + "\n";
    if (fd_ < 0 || ::write(fd_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
      return "error: no control port";
    std::string answer = ReadLine();
    if (StartsWith(answer, "rooms ")) {
      const int n = std::atoi(answer.c_str() + 6);
      for (int i = 0; i < n; ++i) answer += "\n" + ReadLine();
    }
    return answer;
  }

 private:
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (::read(fd_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  uint16_t hall_;
  double scale_;
  int fd_ = -1;
};

// One room of `room list`.
struct RoomLine {
  bool found = false;
  std::string phase;
  double seconds = 0;
  int balls = 0;
  int claims = 0;
};

RoomLine FindRoom(const std::string& list, int32_t game) {
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string room, roundWord, ballsWord, claimsWord;
    int32_t g = 0, round = 0;
    RoomLine r;
    if (!(words >> room >> g >> roundWord >> round >> r.phase >> r.seconds >> ballsWord >> r.balls >> claimsWord >>
          r.claims) ||
        room != "room" || g != game)
      continue;
    r.found = true;
    return r;
  }
  return {};
}

class RoomRoad : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    savedKey_ = engine::Settings::Current().digestListPublicKey;
    engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();

    if (const char* named = std::getenv("BINGO_ROOM_SERVER")) {
      int hall = 0, control = 0;
      double scale = 0;
      std::istringstream in(named);
      ASSERT_TRUE(in >> hall >> control >> scale && hall > 0 && hall < 65536 && control > 0 && control < 65536 &&
                  scale > 0 && scale <= 100)
          << "BINGO_ROOM_SERVER=\"" << named << "\": expected \"HALLPORT CONTROLPORT TIMESCALE\"";
      auto running =
          std::make_unique<RunningServer>(static_cast<uint16_t>(hall), static_cast<uint16_t>(control), scale);
      ASSERT_TRUE(running->Connected()) << "no control port " << control;
      server = std::move(running);
    } else {
      auto own = std::make_unique<InProcessServer>(kScale);
      ASSERT_TRUE(own->Started());
      server = std::move(own);
    }
    // A guest of its own for each run, so that a running server's earlier rounds do not count.
    engine::Prefs::SetString(
        PrefsKeys::kAccount,
        "room-road-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));

    engine::Runtime::SetSpeedLimit(server->TimeScale());
    engine::Clock::SetWallClockRate(server->TimeScale());

    // The guest login of the hall.
    lobby->ConnectServer("127.0.0.1", server->HallPort());
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return NetLobby::hallNetHasOpen; }, 20));
    lobby->SendLoginMessageToServer("", "");
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return Player::pid > 0; }, 20)) << "the guest logged in";
    // One experience point short of level 2, so that the round's card raises the level.
    ASSERT_EQ(Control("account " + std::to_string(Player::pid) + " exp 99"), "ok");
    // A player past the tutorial, in the hall.
    Player::hasOverGuide = true;
    Player::guideProgressArr = {"1", "2"};
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    for (PackCommand c : {PackCommand::CC_LocalBingoRet, PackCommand::GC_BingoRet, PackCommand::SC_UserChooseCard_Ret})
      Listen(Cmd(c));
  }

  void TearDown() override {
    engine::Runtime::Reset();
    // The script's handlers hold functions of the environment the world resets.
    NetEventHandler::ResetForTests();
    engine::Clock::SetWallClockRate(1);
    engine::Settings::Current().digestListPublicKey = savedKey_;
    server.reset();
    RoomWorld::TearDown();
  }

  std::string Control(const std::string& line) { return server->Control(line); }
  RoomLine Room() { return FindRoom(server->Control("room list"), kGame); }

  // The level script as a download leaves it: scrambled in the persistent folder, in the signed list.
  void InstallScript() {
    std::string stored = ReadAll(fs::path(BINGO_SOURCE_DIR) / "tests/e2e/data/LevelRound.lua");
    ASSERT_FALSE(stored.empty());
    CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(stored.data()), stored.size()));
    const std::string relative = std::string(kScriptPath) + ".lua.txt";
    fs::create_directories((persistent / relative).parent_path());
    std::ofstream(persistent / relative, std::ios::binary) << stored;
    signer.Add(relative, stored);
    signer.WriteTo(persistent);
    ScriptTrust::Reload();
    ASSERT_TRUE(ScriptTrust::HasList());
  }

  std::vector<std::string> Trace() {
    lua_State* L = ScriptEnv::Shared().L();
    std::vector<std::string> out;
    lua_getglobal(L, "trace");
    if (lua_istable(L, -1)) {
      for (lua_Integer i = 1; i <= static_cast<lua_Integer>(lua_rawlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        const char* s = lua_tostring(L, -1);
        out.emplace_back(s ? s : "?");
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
    return out;
  }
  int Traced(const std::string& line) {
    int n = 0;
    for (const std::string& t : Trace()) n += t == line;
    return n;
  }

  // Runs frames until the predicate holds, noting each scene that becomes current.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds) {
    return engine::Runtime::RunUntil(
        [&] {
          const std::string scene = engine::Scenes::CurrentName();
          if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
          return done();
        },
        gameSeconds);
  }

  std::vector<std::shared_ptr<Package>> Heard(PackCommand command) const {
    std::vector<std::shared_ptr<Package>> out;
    for (const auto& p : heard)
      if (p->mid == Cmd(command)) out.push_back(p);
    return out;
  }

  // Warnings and errors of the log, one a line.
  std::string Problems() const {
    std::string out;
    for (const auto& e : log.Entries())
      if (e.type != engine::LogType::Log) out += "\n" + e.message;
    return out;
  }

  testsupport::DigestSigner signer;
  std::unique_ptr<RoadServer> server;
  std::vector<std::string> scenes;

 private:
  std::string savedKey_;
};

TEST_F(RoomRoad, ARoundFromTheHallThroughTheGameSceneBackToTheRoom) {
  InstallScript();
  const int64_t pid = Player::pid;
  ASSERT_TRUE(ScriptEnv::Shared().DoString("trace = {}", "trace", "trace: "));
  engine::SceneObject* host = engine::SceneObject::Create("LevelScripts");
  engine::MarkSurvivor(host);
  LuaCallVelk::AddLuaBehaviourCustomStart(host, kScriptPath, {501, 504, 505, 507, 511, 105, 1033});

  // Into level 1's room: the record through the game connection and the reconnect information.
  ASSERT_TRUE(RunUntil([&] { return Traced("511 to the clock") == 1; }, 20))
      << ::testing::PrintToString(Trace()) << Problems();
  ASSERT_EQ(engine::Scenes::CurrentName(), "Ready");
  auto* clock = engine::SceneObject::FindFirst<CountDownToBegain>();
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->leftText1->GetText(), "Round Starts in");
  RoomLine room = Room();
  ASSERT_TRUE(room.found);
  // A running server's room may be anywhere in its cycle: the purchase goes into a fresh wait.
  if (room.phase != "wait" || room.seconds < 20) {
    ASSERT_EQ(Control(room.phase == "wait" ? "room wait 1 45" : "room end 1"), "ok");
    ASSERT_TRUE(RunUntil(
        [&] {
          room = Room();
          return room.phase == "wait" && room.seconds > 40;
        },
        10));
    engine::Runtime::RunFrames(5);
  } else {
    EXPECT_NEAR(clock->totalTimeToBegain, room.seconds, 1.5);
  }
  const int32_t startTickets = Player::ticket;

  // The player buys one card; the script answers the purchase event with the card request.
  const std::string button = "Canvas/ReadyLowerHalf/UICardChoose/Btn1";
  ASSERT_TRUE(engine::UiDriver::Tap(button)) << engine::UiDriver::WhyNotTappable(button);
  ASSERT_TRUE(RunUntil([&] { return !Heard(PackCommand::SC_UserChooseCard_Ret).empty(); }, 10));
  EXPECT_TRUE(Traced("130 1 1 0"));
  EXPECT_EQ(Player::ticket, startTickets - kCost);
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0), kCost);

  // The wait runs out, the round starts and the script takes the player into the game scene.
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::CurrentName() == "Game1"; }, 60))
      << ::testing::PrintToString(Trace()) << Problems();
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtGameScene);

  // The script's claim of due balls, ranked first and re-posted for the room's bingo list.
  ASSERT_TRUE(RunUntil([&] { return !Heard(PackCommand::CC_LocalBingoRet).empty(); }, 30))
      << ::testing::PrintToString(Trace());
  room = Room();
  ASSERT_TRUE(room.found);
  EXPECT_EQ(room.claims, 1);
  Package& bingo = *Heard(PackCommand::CC_LocalBingoRet)[0];
  bingo.ResetLocalMessage();
  EXPECT_EQ(bingo.ReadInt(), pid);
  EXPECT_EQ(bingo.ReadInt(), 1) << "claim key";
  EXPECT_EQ(bingo.ReadInt(), 1) << "rank";
  EXPECT_EQ(bingo.ReadString(), Player::name);

  // The rest of the round is not waited for: it ends now, as `room end 1` ends it.
  ASSERT_EQ(Control("room end 1"), "ok");
  ASSERT_TRUE(RunUntil([&] { return Traced("back to the room") && engine::Scenes::CurrentName() == "Ready"; }, 20))
      << ::testing::PrintToString(Trace());
  EXPECT_TRUE(Traced("settlement " + std::to_string(2 * kCost) + " exp 1"));
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0) << "the round ended normally";
  EXPECT_EQ(Player::level, 2);
  EXPECT_EQ(Player::ticket, startTickets - kCost + 2 * kCost);

  // Back in the room: the next wait's record, and the level-up window on the pop-up layer.
  ASSERT_TRUE(RunUntil([&] { return Traced("511 to the clock") == 2 && mid->blackBg->ActiveSelf(); }, 20))
      << ::testing::PrintToString(Trace());
  engine::Runtime::RunFor(1);
  std::string dump = engine::TreeDump::Text();
  EXPECT_TRUE(StartsWith(DumpLine(dump, "LeftText1"), "LeftText1 \"Round Starts in\"")) << dump;
  EXPECT_TRUE(StartsWith(DumpLine(dump, "RightText2"), "RightText2 \"seconds\"")) << dump;
  EXPECT_TRUE(StartsWith(DumpLine(dump, "LevelText"), "LevelText \"2\"")) << dump;
  // The level-up window with its reward rows, on the pop-up layer.
  EXPECT_EQ(DumpLine(dump, "LevelUp"), "LevelUp") << dump;
  EXPECT_NE(DumpLine(dump, "LevelUpRewardModel(Clone)"), "") << dump;
  ASSERT_TRUE(mid->blackBg->Find("LevelUp"));

  // Closed, the window hands the queue on, and the bar rolls to the balance after the round.
  const std::string close = mid->blackBg->Path() + "/LevelUp/LevelCloseButton";
  ASSERT_TRUE(engine::UiDriver::Tap(close)) << engine::UiDriver::WhyNotTappable(close) << "\n" << dump;
  engine::Runtime::RunFor(3);
  dump = engine::TreeDump::Text();
  EXPECT_TRUE(StartsWith(DumpLine(dump, "coinText1"), "coinText1 \"" + std::to_string(Player::ticket) + "\"")) << dump;
  EXPECT_EQ(DumpLine(dump, "LevelUp"), "") << dump;
  // Next in the queue: the level that the new level unlocks.
  EXPECT_EQ(DumpLine(dump, "UnlockTitleText"), "UnlockTitleText \"<color=#fdc70aff>Level 2</color> game unlock!\"")
      << dump;
  const std::string sure = mid->blackBg->Path() + "/GamePointUnlockModel/UnlockSureBtn";
  ASSERT_TRUE(engine::UiDriver::Tap(sure)) << engine::UiDriver::WhyNotTappable(sure) << "\n" << dump;
  engine::Runtime::RunFor(1);
  EXPECT_FALSE(mid->blackBg->ActiveSelf()) << "the queue is empty";
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0);

  EXPECT_EQ(scenes, (std::vector<std::string>{"Ready", "Game1", "Ready"}));
  EXPECT_EQ(Trace().front(), "enter 1");
  EXPECT_EQ(log.Count("LuaException"), 0) << Problems();
}

}  // namespace
