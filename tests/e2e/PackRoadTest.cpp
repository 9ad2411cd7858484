// Packs on the main road, end to end: the development hall and resource servers in-process on ports
// the system chose (time factor 10), the real content packed for them, and the built client. A player
// of level 5 taps level 4's point: its progress view shows under the point with rising texts, the
// pack comes down and is committed, 1013 arrives, the player stays in the hall, and the next tap enters
// the ready room. In the hall the pre-download fetches the default account's two timed activities.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/ContentRoad.h"
#include "e2e/MainRoadSteps.h"
#include "e2e/RoadText.h"
#include "support/ClientProcess.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Details;
using e2etest::Lines;
using e2etest::PlayLine;
using e2etest::PlayLog;
using e2etest::ReadText;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

constexpr double kTimeScale = 10;

class PackRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ClientProcess::ClientPath().empty()) return;
    world_ = new World();
  }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    ASSERT_TRUE(world_ && world_->error.empty()) << (world_ ? world_->error : "no world");
  }

  struct Run {
    ClientResult result;
    std::vector<PlayLine> log;
    std::string dump;
    std::string Show() const { return result.Both() + "--- dump\n" + dump; }
  };

  struct World : e2etest::PackedRoad {
    World() : PackedRoad("pack-road") { Start(e2etest::RoadHallOptions(kTimeScale)); }
    fs::path Base() const {
      return Out() / "web/bingo" / ReadText(Out() / "web/bingo/version.txt") / "android";
    }
  };

  Run Client(const fs::path& folder, const std::string& steps, int seconds = 400) {
    const fs::path autoplay = folder / "steps.autoplay";
    fs::create_directories(folder);
    std::ofstream(autoplay) << steps;
    std::vector<std::string> args = e2etest::ClientArgs(folder, world_->Out());
    args.insert(args.end(), {"--autoplay", autoplay.string(), "--seconds", std::to_string(seconds)});
    Run run;
    fs::remove(folder / "dump.txt");
    run.result = ClientProcess::Run(folder / "client", ClientRunSpec{.args = args, .guard = std::chrono::seconds(300)});
    run.log = PlayLog(run.result.out);
    run.dump = ReadText(folder / "dump.txt");
    return run;
  }

  // The main road's steps up to the hall.
  static std::string MainRoad() {
    return e2etest::HallPartOfMainRoad(ReadText(world_->Out() / "autoplay/main-road.autoplay"));
  }

  // The index among the map content's points named like the level's point, read from a dump.
  static int PointIndex(const std::string& dump, int gameId) {
    const std::string mark = " point " + std::to_string(gameId);
    int index = -1, seen = 0;
    for (const std::string& line : Lines(dump)) {
      const auto at = line.find_first_not_of(' ');
      if (at == std::string::npos || line.compare(at, 21, "GamePointModel(Clone)") != 0) continue;
      const auto found = line.find(mark, at);
      if (found != std::string::npos && (found + mark.size() == line.size() || line[found + mark.size()] == ' ') &&
          line.find(" offscreen") == std::string::npos && line.find(" locked") == std::string::npos)
        index = seen;
      ++seen;
    }
    return index;
  }

  static World* world_;
};

PackRoad::World* PackRoad::world_ = nullptr;

TEST_F(PackRoad, ALevelDownloadsUnderItsPointAndTheNextTapEntersTheReadyRoom) {
  const fs::path folder = world_->dir.Path() / "level";
  const Run first = Client(folder, MainRoad() + "wait 3\n");
  ASSERT_EQ(first.result.status, 0) << first.Show();
  // The guest plays at level 5, so that level 4 is open (and on screen).
  std::string why;
  ASSERT_TRUE(world_->hall->SetAccountValue(10001, "level", "5", &why)) << why;
  const Run look = Client(folder, MainRoad() + "wait 3\n");
  ASSERT_EQ(look.result.status, 0) << look.Show();
  const int k = PointIndex(look.dump, 4);
  ASSERT_GE(k, 0) << look.dump;
  const std::string point =
      "HallCanvas/MapPlace/BgScrollView/Content/GamePointModel(Clone)[" + std::to_string(k) + "]/clickBtn";

  world_->res->ClearRequests();
  const Run run = Client(folder, MainRoad() + "wait 3\ntap \"" + point +
                                     "\"\nevent download \"level 4: \" within 60\nexpect-dump \"level job 4\"\n"
                                     "event local \"1013\" within 120\nwait 1\ntap \"" +
                                     point + "\"\nscene Ready within 60\n");
  ASSERT_EQ(run.result.status, 0) << run.Show();
  // The texts the view showed, and the scenes: the hall stays until the second tap.
  const auto texts = Details(run.log, "download", "level 4: ");
  ASSERT_FALSE(texts.empty()) << run.Show();
  std::vector<float> percents;
  for (const auto& t : texts)
    if (t.back() == '%' && t != "level 4: 0%") percents.push_back(std::stof(t.substr(9)));
  ASSERT_FALSE(percents.empty()) << run.Show();
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << run.Show();
  EXPECT_EQ(Details(run.log, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main", "Ready"})) << run.Show();
  EXPECT_EQ(Details(run.log, "local", "1013").size(), 1u) << run.Show();
  // The files match the server tree.
  const fs::path persistent = folder / "persistent";
  for (const char* file : {"Game/Game4/HotfixMain.lua.txt", "Game/Game4/Game4Res/game4res.respak",
                           "Game/Game4/Game4Res/Game4Res"})
    EXPECT_EQ(ReadText(persistent / file), ReadText(world_->Base() / file)) << file;
  EXPECT_TRUE(!fs::exists(persistent / ".packs-staging") || fs::is_empty(persistent / ".packs-staging"));
}

TEST_F(PackRoad, TheDefaultAccountsTimedActivitiesArriveInTheHall) {
  const fs::path folder = world_->dir.Path() / "activities";
  const Run run = Client(folder, MainRoad() + "event local \"1037\" within 60\nevent local \"1037\" within 60\nwait 1\n");
  ASSERT_EQ(run.result.status, 0) << run.Show();
  EXPECT_EQ(Details(run.log, "local", "1037").size(), 2u) << run.Show();
  const fs::path persistent = folder / "persistent";
  for (const char* file : {"Activity/Activity6/HotfixMain.lua.txt", "Activity/Activity6/activity6.respak",
                           "Activity/Activity7/HotfixMain.lua.txt", "Activity/Activity7/activity7.respak"})
    EXPECT_EQ(ReadText(persistent / file), ReadText(world_->Base() / file)) << file;
}

}  // namespace
