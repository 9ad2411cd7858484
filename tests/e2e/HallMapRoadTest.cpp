// The hall's level map end to end over the real content: the development hall and resource servers
// in-process on ports the system chose, at the time factor 10, the content packed once, and the built
// bingo-client on its virtual clock at the same factor with the play log and the tree dump. One guest
// login to the hall, with a compensation balance stored in the client's preferences beforehand and,
// once the hall has reported that balance, a rank award and a picture-count reply pushed by the
// server, covers the map's points and marks, the compensation notice in the pop-up queue, the rank
// award window behind it and the points' picture badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/HallServer.h"
#include "e2e/ContentRoad.h"
#include "e2e/MainRoadSteps.h"
#include "e2e/RoadText.h"
#include "engine/platform/Prefs.h"
#include "network/Package.h"
#include "network/PackCommand.h"
#include "support/ClientProcess.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Details;
using e2etest::Lines;
using e2etest::ReadText;
using e2etest::SanitizerReports;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;
using namespace std::chrono_literals;

constexpr double kTimeScale = 10;
constexpr int kCompensation = 250;
// The picture counts the server pushes: level 1 owns two of its pictures, level 2 one.
constexpr int16_t kLevelOneOwned = 2;
constexpr int16_t kLevelTwoOwned = 1;

// A dump line trimmed of its indent, and its depth.
struct DumpLine {
  int depth = 0;
  std::string text;
};

std::vector<DumpLine> ParseDump(const std::string& dump) {
  std::vector<DumpLine> out;
  for (const std::string& line : Lines(dump)) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    out.push_back({static_cast<int>(first / 2), line.substr(first)});
  }
  return out;
}

// The lines under the first line that is `head` or begins with it and a space, as far as its subtree
// goes.
std::vector<DumpLine> SubtreeLines(const std::vector<DumpLine>& dump, const std::string& head) {
  std::vector<DumpLine> out;
  for (size_t i = 0; i < dump.size(); ++i) {
    if (dump[i].text != head && !dump[i].text.starts_with(head + " ")) continue;
    for (size_t j = i + 1; j < dump.size() && dump[j].depth > dump[i].depth; ++j) out.push_back(dump[j]);
    break;
  }
  return out;
}

std::vector<std::string> Subtree(const std::vector<DumpLine>& dump, const std::string& head) {
  std::vector<std::string> out;
  for (const DumpLine& line : SubtreeLines(dump, head)) out.push_back(line.text);
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The servers, the packed content and the one client run, made once per test program.
class MapWorld : public e2etest::PackedRoad {
 public:
  MapWorld() : PackedRoad("hall-map-road") {
    devserver::HallOptions hallOptions = e2etest::RoadHallOptions(kTimeScale);
    hallOptions.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      hallLog_.push_back(line);
    };
    if (Start(hallOptions)) Play();
  }
  // The hall's log writes to this world's members: the servers stop before they go.
  ~MapWorld() { Stop(); }

  std::vector<std::string> HallLog() {
    std::lock_guard lock(logMutex_);
    return hallLog_;
  }

  ClientResult result;
  std::string dump;
  std::vector<devserver::ReceivedFrame> received;  // what the hall received during the run
  bool pushed = false;                             // the rank award and the picture counts went out

  std::string Show() const { return result.Both() + "--- dump\n" + dump; }

 private:
  // The balance a purchase left unsettled, as the client keeps it between runs; the tutorial is over
  // on this device, so that its mask covers nothing.
  bool StoreCompensation(const fs::path& persistent) {
    fs::create_directories(persistent);
    if (!engine::Prefs::Open(persistent / "prefs.sqlite")) return false;
    const bool stored = engine::Prefs::SetInt("compensate", kCompensation) && engine::Prefs::SetString("guide", "true");
    engine::Prefs::Close();
    return stored;
  }

  // Once the hall has reported the balance (and the reply has long reached the client), the server
  // pushes a rank award and picture counts that the login's own reply did not hold.
  void PushWhenTheHallReports(std::atomic<bool>& done) {
    while (!done && !hall->WaitForReceived(static_cast<int32_t>(bingo::PackCommand::CS_UserCompensate), 1, 200ms)) {
    }
    if (done) return;
    std::this_thread::sleep_for(1500ms);
    bingo::Package award(bingo::PackCommand::SC_GetRankAward);
    award.Write(int32_t{1});  // the rank, for the window's scripts
    bingo::Package pictures(bingo::PackCommand::SC_Puzzle_Ret);
    pictures.Write(int32_t{2});
    for (auto [gameId, owned] : {std::pair<int16_t, int16_t>{1, kLevelOneOwned}, {2, kLevelTwoOwned}}) {
      pictures.Write(gameId);
      pictures.Write(static_cast<uint8_t>(owned));
      pictures.Write(uint8_t{0});
      pictures.Write(int16_t{0});
    }
    pushed = hall->SendFrame(0, award) && hall->SendFrame(0, pictures);
  }

  void Play() {
    const fs::path folder = dir.Path() / "client";
    if (!StoreCompensation(folder / "persistent")) {
      error = "the compensation balance could not be stored";
      return;
    }
    const fs::path tree = Out();
    const std::string notice = "MidCanvas/blackBg/CompensateModel(Clone)";
    const fs::path steps = dir.Path() / "hall-map.autoplay";
    std::ofstream(steps) << e2etest::HallPartOfMainRoad(ReadText(tree / "autoplay/main-road.autoplay"))
                         << "object " << notice << " within 60\n"
                         << "expect " << notice << "/NumText \"x" << kCompensation << "\"\n"
                         << "wait 0.5\n"
                         << "tap " << notice << "/CollectButton\n"
                         << "object MidCanvas/blackBg/Rankaward(Clone) within 60\n"
                         << "wait 2\n";
    std::vector<std::string> args = e2etest::ClientArgs(folder, tree);
    args.insert(args.end(), {"--autoplay", steps.string(), "--seconds", "600"});
    hall->ClearReceived();
    std::atomic<bool> done = false;
    std::thread pusher([&] { PushWhenTheHallReports(done); });
    result = ClientProcess::Run(folder, ClientRunSpec{.args = args, .guard = std::chrono::seconds(240)});
    done = true;
    pusher.join();
    dump = ReadText(folder / "dump.txt");
    received = hall->Received();
  }

  std::mutex logMutex_;
  std::vector<std::string> hallLog_;
};

MapWorld* world = nullptr;

[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new e2etest::DeleteAfterLastTest(world));

class HallMapRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    if (!world) world = new MapWorld();
    ASSERT_TRUE(world->Error().empty()) << world->Error();
    ASSERT_FALSE(world->result.timedOut) << world->Show();
    ASSERT_EQ(world->result.status, 0) << world->Show();
    dump = ParseDump(world->dump);
    // The backdrop's "BgScroll" has a "Content" too: the points' one is under "BgScrollView".
    for (size_t i = 0; i < dump.size(); ++i)
      if (dump[i].text.starts_with("BgScrollView")) {
        std::vector<DumpLine> rest(dump.begin() + static_cast<long>(i), dump.end());
        stripTree = SubtreeLines(rest, "Content");
        for (const DumpLine& line : stripTree) strip.push_back(line.text);
        break;
      }
  }

  // The map's points in dump order, as their descriptions ("point 3 locked").
  std::vector<std::string> Points() const {
    static const std::regex point(R"(point \d+( locked)?( soon)?( closed)?)");
    std::vector<std::string> out;
    for (const std::string& line : strip) {
      std::smatch m;
      if (line.starts_with("GamePointModel(Clone)") && std::regex_search(line, m, point)) out.push_back(m.str());
    }
    return out;
  }

  std::vector<DumpLine> dump;
  std::vector<DumpLine> stripTree;  // the points' scroll content
  std::vector<std::string> strip;   // its lines
};

TEST_F(HallMapRoad, GuestLoginListsThePointsAroundThePlayersLevelWithTheirMarks) {
  EXPECT_EQ(Details(world->result.out, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main"}));
  ASSERT_NE(world->dump.find("scene \"1Main\""), std::string::npos) << world->dump;
  // A new guest has level 1 open: the first regular window holds levels 1 to 6, the event window its
  // one event row (closed until its regular row's progress opens it); nothing of a later window.
  EXPECT_EQ(Points(), (std::vector<std::string>{"point 100 closed", "point 1", "point 2 locked", "point 3 locked",
                                                "point 4 locked", "point 5 locked", "point 6 locked"}))
      << world->dump;
  // One red dot, placed with the last open level; the locked ones get grey dots.
  std::vector<std::string> placed;
  for (const std::string& line : strip)
    if (line.starts_with("GamePointModel(Clone)") || line.starts_with("redPointObj") || line.starts_with("grayPointObj"))
      placed.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(std::count(placed.begin(), placed.end(), "redPointObj(Clone)"), 1) << world->dump;
  std::string beforeRed;
  for (const std::string& line : strip) {
    if (line.starts_with("redPointObj")) break;
    if (line.starts_with("GamePointModel(Clone)")) beforeRed = line;
  }
  EXPECT_TRUE(beforeRed.ends_with(" point 1")) << world->dump;
  EXPECT_EQ(std::count(placed.begin(), placed.end(), "grayPointObj(Clone)"), 5) << world->dump;
  EXPECT_EQ(SanitizerReports(world->result.err), std::vector<std::string>{});
}

TEST_F(HallMapRoad, AStoredCompensationIsReportedAndItsNoticeClosesIntoTheNextWindow) {
  size_t reports = 0;
  for (const auto& frame : world->received)
    if (frame.command == static_cast<int32_t>(bingo::PackCommand::CS_UserCompensate)) ++reports;
  EXPECT_EQ(reports, 1u) << "the hall reports the balance once";
  // The server's record of the request: the stored amount (nothing of it was unsettled on its side).
  const std::string reported = "compensation of " + std::to_string(kCompensation) + ": 0 refunded";
  EXPECT_TRUE(Has(world->HallLog(), reported)) << [&] {
    std::string all;
    for (const auto& line : world->HallLog()) all += line + "\n";
    return all;
  }();
  // The autoplay read "x<amount>" on the notice, tapped Collect and then found the rank award that
  // had been waiting behind it.
  EXPECT_EQ(Details(world->result.out, "end"), std::vector<std::string>{"autoplay done"}) << world->Show();
  const auto windows = Details(world->result.out, "window");
  EXPECT_TRUE(Has(windows, "CompensateModel(Clone)")) << world->Show();
  EXPECT_FALSE(Has(Lines(world->dump), "CompensateModel(Clone)")) << world->dump;
}

TEST_F(HallMapRoad, ARankAwardFromTheServerShowsUnderTheDimmedBackground) {
  ASSERT_TRUE(world->pushed);
  const auto dimmed = Subtree(dump, "blackBg");
  ASSERT_FALSE(dimmed.empty()) << world->dump;
  EXPECT_TRUE(dimmed.front().starts_with("Rankaward(Clone)")) << world->dump;
  EXPECT_TRUE(Has(Lines(world->dump), "blackBg sprite=none alpha=")) << "the background is dimmed\n" << world->dump;
}

TEST_F(HallMapRoad, PictureCountsFromTheServerShowOnTheOpenPointsBadges) {
  ASSERT_TRUE(world->pushed);
  // Level 1 is open: owned of its table's 12 pictures. Level 2 is locked: no badge, whatever it owns.
  const auto open = Subtree(stripTree, "GamePointModel(Clone) sprite=none alpha=0 point 1");
  EXPECT_TRUE(Has(open, "RightTopProgressText \"" + std::to_string(kLevelOneOwned) + "/12\"")) << world->dump;
  const auto locked = Subtree(stripTree, "GamePointModel(Clone) sprite=none alpha=0 point 2 locked");
  ASSERT_FALSE(locked.empty()) << world->dump;
  EXPECT_FALSE(Has(locked, "ProgressModel")) << world->dump;
}

}  // namespace
