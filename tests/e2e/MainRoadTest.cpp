// The main road end to end over the real content: the development hall and resource servers
// in-process on ports the system chose, at the time factor 10, the content packed with settings that
// name those ports, and the built bingo-client on its virtual clock at the same factor, with the play
// log and the tree dump. A fresh install goes from the splash through the unpack, the update and the
// login panel to the hall; a second start downloads only the version file; bad or missing servers
// leave the client on the loading scene with the status line that says why.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "e2e/ContentRoad.h"
#include "e2e/MainRoadSteps.h"
#include "e2e/RoadText.h"
#include "engine/platform/Settings.h"
#include "network/PackCommand.h"
#include "network/Package.h"
#include "support/ClientProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Details;
using e2etest::Lines;
using e2etest::PlayLine;
using e2etest::PlayLog;
using e2etest::ReadText;
using e2etest::SanitizerReports;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

constexpr double kTimeScale = 10;
// The rooms' seed of the whole road, as scripts/demo passes it.
constexpr uint32_t kRoomSeed = 7;
constexpr const char* kPlatform = "android";

// "<digest>  <path>" lines of the packer's files.txt, by path.
std::map<std::string, std::string> FileDigests(const fs::path& out) {
  std::map<std::string, std::string> digests;
  for (const std::string& line : Lines(ReadText(out / "files.txt"))) {
    const auto gap = line.find("  ");
    if (gap != std::string::npos) digests[line.substr(gap + 2)] = line.substr(0, gap);
  }
  return digests;
}

// The URL paths of the downloads that finished.
std::vector<std::string> Downloaded(const std::vector<PlayLine>& log) {
  std::vector<std::string> out;
  for (const std::string& detail : Details(log, "download")) {
    const auto space = detail.find(" done ");
    if (space != std::string::npos) out.push_back(detail.substr(0, space));
  }
  return out;
}

// Engine log entries that report a problem, and sanitizer reports.
std::vector<std::string> ErrorEntries(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(err))
    for (const char* mark : {"[Error]", "[Exception]", "[Assert]", "ERROR: AddressSanitizer", "runtime error:",
                             "ERROR: LeakSanitizer"})
      if (line.find(mark) != std::string::npos) out.push_back(line);
  return out;
}

// The servers and the packed content, made once per test program.
class RoadWorld {
 public:
  RoadWorld() {
    // The rooms charge what the pay-out panel shows: the same tables the content build packs.
    devserver::HallOptions hallOptions = e2etest::RoadHallOptions(kTimeScale);
    // The rooms' balls and robot claims, fixed: with the level scripts' seeded deal the round is the
    // same every run (main-road.autoplay names the pair).
    hallOptions.seed = kRoomSeed;
    hall = std::make_unique<devserver::HallServer>(hallOptions);
    std::string why;
    started_ = hall->Start(&why);
    res = std::make_unique<devserver::ResourceServer>(
        e2etest::RoadResourceOptions(dir_.Path() / "content" / "web", kTimeScale));
    started_ = started_ && res->Start(&why);
    if (!started_) error_ = "the servers did not start: " + why;
  }
  ~RoadWorld() {
    if (res) res->Stop();
    if (hall) hall->Stop();
    if (deadSocket_ >= 0) ::close(deadSocket_);
  }

  bool Ready() const { return started_ && error_.empty(); }
  const std::string& Error() const { return error_; }

  // The content packed for a resource server on this port (the live one unless given).
  const fs::path* Packed(std::optional<uint16_t> resPort = std::nullopt) {
    const uint16_t port = resPort.value_or(res->Port());
    if (auto it = packed_.find(port); it != packed_.end()) return &it->second;
    const fs::path folder = dir_.Path() / ("pack-" + std::to_string(port));
    const fs::path out = port == res->Port() ? dir_.Path() / "content" : folder / "content";
    fs::create_directories(folder);
    const std::string error = e2etest::PackContent(folder / "pack-settings.json", out, dir_.Path() / "keys",
                                                   "http://127.0.0.1:" + std::to_string(port) + "/bingo",
                                                   hall->Port(), kPlatform);
    if (!error.empty()) {
      error_ = error;
      return nullptr;
    }
    return &packed_.emplace(port, out).first->second;
  }

  // A loopback port that refuses connections: bound, never listening, held for the program's run.
  uint16_t RefusedPort() {
    if (deadSocket_ < 0) {
      deadSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof addr;
      if (::bind(deadSocket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
          ::getsockname(deadSocket_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        return 0;
      deadPort_ = ntohs(addr.sin_port);
    }
    return deadPort_;
  }

  std::unique_ptr<devserver::HallServer> hall;
  std::unique_ptr<devserver::ResourceServer> res;

 private:
  testsupport::TempDir dir_{"main-road"};
  bool started_ = false;
  std::string error_;
  std::map<uint16_t, fs::path> packed_;
  int deadSocket_ = -1;
  uint16_t deadPort_ = 0;
};

RoadWorld* world = nullptr;

[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new e2etest::DeleteAfterLastTest(world));

// One run of the client.
struct ClientRun {
  ClientResult result;
  std::vector<PlayLine> log;
  std::string dump;
  std::string Show() const { return result.Both() + "--- dump\n" + dump; }
};

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    if (!world) world = new RoadWorld();
    ASSERT_TRUE(world->Ready()) << world->Error();
    packed_ = world->Packed();
    ASSERT_NE(packed_, nullptr) << world->Error();
    // Each test starts from well-behaved servers.
    world->res->ClearFaults();
    world->res->ClearRequests();
    world->hall->SetRefuseConnections(false);
    world->hall->ClearReceived();
  }
  void TearDown() override {
    if (!world) return;
    world->res->ClearFaults();
    world->hall->SetRefuseConnections(false);
  }

  const fs::path& Out() const { return *packed_; }
  fs::path ServerVersionFolder() const {
    return Out() / "web/bingo" / ReadText(Out() / "web/bingo/version.txt") / kPlatform;
  }
  std::string ServerVersion() const { return ReadText(Out() / "web/bingo/version.txt"); }
  std::string ShippedVersion() const { return ReadText(Out() / "streaming/version.txt"); }

  // The server version's resource list: file name -> version.
  std::map<std::string, std::string> ServerList() const {
    std::map<std::string, std::string> rows;
    const auto lines = Lines(ReadText(ServerVersionFolder() / "config/AllVersion.csv"));
    for (size_t i = 1; i < lines.size(); ++i) {
      const auto first = lines[i].find(','), last = lines[i].rfind(',');
      if (first == std::string::npos) continue;
      rows[lines[i].substr(0, first)] = lines[i].substr(last + 1);
    }
    return rows;
  }
  // The first file of the resource list that the update changes and whose name ends so.
  std::string ChangedFile(const std::string& ending) const {
    for (const auto& [name, version] : ServerList())
      if (version == ServerVersion() && name.ends_with(ending)) return name;
    return "";
  }

  // Runs the client with the packed settings and the persistent folder of `folder`.
  ClientRun Client(const fs::path& folder, std::vector<std::string> args,
             const fs::path* content = nullptr) {
    const fs::path& tree = content ? *content : Out();
    std::vector<std::string> all = e2etest::ClientArgs(folder, tree);
    all.insert(all.end(), args.begin(), args.end());
    ClientRun run;
    fs::remove(folder / "dump.txt");
    run.result = ClientProcess::Run(folder / "client", ClientRunSpec{.args = all, .guard = std::chrono::seconds(240)});
    run.log = PlayLog(run.result.out);
    run.dump = ReadText(folder / "dump.txt");
    return run;
  }
  // The main road up to the hall: its steps until the hall's first level points have come.
  ClientRun MainRoadAutoplay(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path steps = folder / "boot-road.autoplay";
    std::ofstream(steps) << e2etest::HallPartOfMainRoad(ReadText(Out() / "autoplay/main-road.autoplay"));
    return Client(folder, {"--autoplay", steps.string(), "--seconds", "600"});
  }
  // The whole main road: the hall, a round of level 1 and back.
  ClientRun WholeRoadAutoplay(const fs::path& folder) {
    return Client(folder, {"--autoplay", (Out() / "autoplay/main-road.autoplay").string(), "--seconds", "600"});
  }

  testsupport::TempDir dir_{"main-road-case"};
  const fs::path* packed_ = nullptr;
};

TEST_F(MainRoad, FreshInstallBootsThroughTheUnpackAndTheUpdateToTheHall) {
  const ClientRun run = MainRoadAutoplay(dir_.Path());
  ASSERT_FALSE(run.result.timedOut) << run.Show();
  ASSERT_EQ(run.result.status, 0) << run.Show();

  EXPECT_EQ(Details(run.log, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main"})) << run.Show();
  EXPECT_EQ(Details(run.log, "status"),
            (std::vector<std::string>{"File is being decompressed, please wait(no data usage).",
                                      "Checking Game Versions 2...", "Checking Game Versions 1...",
                                      "Updating Game Resources...", "Initializing Files...", "Connecting to server..."}))
      << run.Show();
  EXPECT_EQ(Details(run.log, "end"), std::vector<std::string>{"autoplay done"});
  EXPECT_NE(run.dump.find("scene \"1Main\""), std::string::npos) << run.dump;

  // Every file of the start-up road that the server version changes came down.
  const auto digests = FileDigests(Out());
  const std::string shipped = "web/bingo/" + ShippedVersion() + "/" + kPlatform + "/";
  const std::string served = "web/bingo/" + ServerVersion() + "/" + kPlatform + "/";
  std::set<std::string> road = {"version.txt", "digests.txt", "config/AllVersion.csv", "LuaScript.zip"};
  for (const auto& [name, version] : ServerList()) {
    road.insert(name);
    const auto slash = name.rfind('/');
    if (name.ends_with(".respak") && slash != std::string::npos) {
      const std::string folder = name.substr(0, slash);
      road.insert(folder + "/" + folder.substr(folder.rfind('/') + 1));  // the folder's manifest
    }
  }
  std::set<std::string> changed;
  for (const std::string& name : road) {
    auto now = digests.find(served + name), before = digests.find(shipped + name);
    ASSERT_NE(now, digests.end()) << name;
    if (before == digests.end() || before->second != now->second) changed.insert(name);
  }
  EXPECT_GE(changed.size(), 6u) << "the update overlay changes a table, a bundle, its manifest and a script";
  const auto downloaded = Downloaded(run.log);
  for (const std::string& name : changed)
    EXPECT_NE(std::find(downloaded.begin(), downloaded.end(), "/bingo/" + ServerVersion() + "/" + kPlatform + "/" + name),
              downloaded.end())
        << "no download of " << name << "\n" << run.Show();

  EXPECT_EQ(world->hall->CountReceived(static_cast<int32_t>(bingo::PackCommand::CS_Login)), 1u);

  // The persistent folder holds the server version.
  const fs::path persistent = dir_.Path() / "persistent";
  EXPECT_EQ(ReadText(persistent / "version.txt"), ServerVersion());
  const std::string table = ChangedFile(".csv");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(ReadText(persistent / table), ReadText(ServerVersionFolder() / table)) << table;
  EXPECT_EQ(ReadText(persistent / "digests.txt"), ReadText(ServerVersionFolder() / "digests.txt"));

  EXPECT_EQ(ErrorEntries(run.result.err), std::vector<std::string>{}) << run.result.err;
}

TEST_F(MainRoad, SecondStartReachesTheHallDownloadingOnlyTheServersVersionFile) {
  const ClientRun first = MainRoadAutoplay(dir_.Path());
  ASSERT_EQ(first.result.status, 0) << first.Show();
  world->res->ClearRequests();

  const ClientRun second = MainRoadAutoplay(dir_.Path());
  ASSERT_FALSE(second.result.timedOut) << second.Show();
  ASSERT_EQ(second.result.status, 0) << second.Show();
  EXPECT_EQ(Details(second.log, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main"}));
  EXPECT_EQ(Downloaded(second.log), std::vector<std::string>{"/bingo/version.txt"}) << second.Show();
  std::vector<std::string> requested;
  for (const auto& request : world->res->Requests()) requested.push_back(request.path);
  EXPECT_EQ(requested, std::vector<std::string>{"/bingo/version.txt"});
  EXPECT_EQ(Details(second.log, "status"),
            (std::vector<std::string>{"Checking Game Versions 2...", "Initializing Files...", "Connecting to server..."}));
  EXPECT_EQ(ReadText(dir_.Path() / "persistent/version.txt"), ServerVersion());
  EXPECT_EQ(ErrorEntries(second.result.err), std::vector<std::string>{}) << second.result.err;
}

TEST_F(MainRoad, BadOrMissingServersLeaveTheLoadingSceneWithTheStatusLineThatSaysWhy) {
  const std::string versionFailed = "Failed to download the version file. Please check the network retry.";
  const std::string updateFailed = "Updating Game Failed!";
  const std::string base = "bingo/" + ServerVersion() + "/" + kPlatform + "/";
  const std::string table = ChangedFile(".csv");
  const std::string bundle = ChangedFile(".respak");
  ASSERT_FALSE(table.empty());
  ASSERT_FALSE(bundle.empty());
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string status;
    bool resourceCase = true;
    bool refusedResourcePort = false;
  };
  const std::vector<Case> cases = {
      {"no resource server", [] {}, versionFailed, true, true},
      {"version file 500", [] { world->res->SetFault("bingo/version.txt", {devserver::FaultMode::Error, 500}); },
       versionFailed},
      {"resource list 404",
       [&] { world->res->SetFault(base + "config/AllVersion.csv", {devserver::FaultMode::NotFound}); },
       "Checking Game Versions 1..."},
      {"changed table corrupt", [&] { world->res->SetFault(base + table, {devserver::FaultMode::Corrupt}); },
       updateFailed},
      {"changed bundle cut short", [&] { world->res->SetFault(base + bundle, {devserver::FaultMode::Cut, 16}); },
       updateFailed},
      {"hall refusing connections", [] { world->hall->SetRefuseConnections(true); },
       "Tried to connect to the server 3 times but still fails. Please check the network and try again.", false},
  };
  const fs::path* deadTree = world->Packed(world->RefusedPort());
  ASSERT_NE(deadTree, nullptr) << world->Error();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->res->ClearFaults();
    world->hall->SetRefuseConnections(false);
    c.arrange();
    const fs::path folder = dir_.Path() / c.name;
    // The run ends a little after the status line has come, or at its time limit.
    const fs::path steps = dir_.Path() / (std::string(c.name) + ".autoplay");
    std::ofstream(steps) << "event status \"" << c.status << "\" within 100\nwait 2\n";
    const ClientRun run = Client(folder, {"--autoplay", steps.string(), "--seconds", "150"},
                           c.refusedResourcePort ? deadTree : nullptr);
    ASSERT_FALSE(run.result.timedOut) << run.Show();
    EXPECT_EQ(run.result.status, 0) << run.Show();
    EXPECT_EQ(Details(run.log, "scene"), (std::vector<std::string>{"Splash", "0Loading"})) << run.Show();
    const auto statuses = Details(run.log, "status");
    EXPECT_EQ(statuses.empty() ? "" : statuses.back(), c.status) << run.Show();
    EXPECT_NE(run.dump.find("scene \"0Loading\""), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find("Status \"" + c.status + "\""), std::string::npos) << run.dump;
    EXPECT_EQ(SanitizerReports(run.result.err), std::vector<std::string>{});
    if (c.resourceCase) {
      EXPECT_EQ(ReadText(folder / "persistent/version.txt"), ShippedVersion());
    }
  }
}

TEST_F(MainRoad, VersionFileFailingTwiceStillReachesTheHallInTheSameRun) {
  world->res->SetFault("bingo/version.txt", {devserver::FaultMode::Error, 500, 2});
  const ClientRun run = MainRoadAutoplay(dir_.Path());
  ASSERT_FALSE(run.result.timedOut) << run.Show();
  ASSERT_EQ(run.result.status, 0) << run.Show();
  EXPECT_EQ(Details(run.log, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main"}));
  const auto statuses = Details(run.log, "status");
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(),
                       "Failed to download the version file. Please check the network retry."),
            2)
      << run.Show();
  EXPECT_EQ(world->res->CountRequests("bingo/version.txt"), 3u);
  EXPECT_EQ(ReadText(dir_.Path() / "persistent/version.txt"), ServerVersion());
}

}  // namespace

namespace {

// The guest id of the first login the hall server received: the account the run played with.
std::optional<devserver::Account> PlayedAccount() {
  for (const auto& frame : world->hall->Received()) {
    if (frame.command != static_cast<int32_t>(bingo::PackCommand::CS_Login)) continue;
    bingo::Package built(bingo::PackCommand::CS_Login);
    built.m_Buffer.WriteBuffer(std::span<const uint8_t>(frame.body));
    std::vector<uint8_t> bytes = built.GetBuffer();
    bingo::Package in(bytes, static_cast<int>(bytes.size()));
    in.Reset();
    const int32_t kind = in.ReadInt();
    const std::string key = in.ReadString();
    return world->hall->Accounts().FindByLogin(kind, key);
  }
  return std::nullopt;
}

size_t IndexOf(const std::vector<PlayLine>& log, const std::string& kind, const std::string& part, size_t from = 0) {
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].kind == kind && log[i].detail.find(part) != std::string::npos) return i;
  return log.size();
}

TEST_F(MainRoad, FreshInstallPlaysARoundOfLevelOneAndComesBackToTheHall) {
  const ClientRun run = WholeRoadAutoplay(dir_.Path());
  ASSERT_FALSE(run.result.timedOut) << run.Show();
  ASSERT_EQ(run.result.status, 0) << run.Show();
  EXPECT_EQ(Details(run.log, "scene"),
            (std::vector<std::string>{"Splash", "0Loading", "1Main", "Ready", "Game1", "Ready", "1Main"}))
      << run.Show();
  EXPECT_EQ(Details(run.log, "end"), std::vector<std::string>{"autoplay done"});

  // Level 1's pack came down with its progress after the hall, and the second tap entered the room.
  const std::string pack = "/bingo/" + ServerVersion() + "/" + kPlatform + "/Game/Game1/";
  const size_t hall = IndexOf(run.log, "scene", "1Main");
  const size_t versionFile = IndexOf(run.log, "download", pack + "HotfixMain.lua.txt done", hall);
  const size_t ready = IndexOf(run.log, "scene", "Ready", hall);
  EXPECT_LT(versionFile, ready) << run.Show();
  const size_t bundle = IndexOf(run.log, "download", pack + "Game1Res/game1res.respak done", hall);
  EXPECT_LT(bundle, ready) << run.Show();
  EXPECT_LT(IndexOf(run.log, "download", pack + "Game1Res/game1res.respak 50%", hall), bundle) << "with its progress";

  // The room sold the cards, took the player's claim and settled the round.
  EXPECT_EQ(world->hall->CountReceived(static_cast<int32_t>(bingo::PackCommand::CS_UserChooseCard)), 1u);
  EXPECT_GE(world->hall->CountReceived(static_cast<int32_t>(bingo::PackCommand::CG_Bingo)), 1u);
  const auto account = PlayedAccount();
  ASSERT_TRUE(account);
  EXPECT_GE(account->statistics[0], 1) << "the account's bingos count the accepted claims";
  EXPECT_NE(IndexOf(run.log, "recv", "105", ready), run.log.size()) << "the settlement";
  // The player's first line came well before the round's end (75 balls, or the tenth claim).
  const std::string claimLine = " at ball ";
  const auto at = run.result.err.find(claimLine, run.result.err.find("GameMain: claim of card"));
  ASSERT_NE(at, std::string::npos) << run.result.err;
  EXPECT_LT(std::stoi(run.result.err.substr(at + claimLine.size())), 50) << run.result.err;

  EXPECT_NE(run.dump.find("scene \"1Main\""), std::string::npos) << run.dump;
  EXPECT_EQ(run.result.err.find("LuaException"), std::string::npos) << run.result.err;
  EXPECT_EQ(run.result.err.find("script refused"), std::string::npos) << run.result.err;
  EXPECT_EQ(SanitizerReports(run.result.err), std::vector<std::string>{});
}

}  // namespace
