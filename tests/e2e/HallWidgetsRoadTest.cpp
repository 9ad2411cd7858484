// The hall widgets end to end over the real content: the development hall and resource servers
// in-process on ports the system chose, the content packed once, and the built bingo-client on its
// virtual clock with the play log and the tree dump. After a guest login the hall's picture counter
// reads 0, the how-to-play button of the first level shows the shared win-way window from the
// start-up bundle and its close button ends it, the rank button opens the rank window, and the two
// fixed level points at the right stand in the tree with their levels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "e2e/ContentRoad.h"
#include "e2e/MainRoadSteps.h"
#include "e2e/RoadText.h"
#include "support/ClientProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Lines;
using e2etest::ReadText;
using e2etest::SanitizerReports;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

constexpr double kTimeScale = 10;
constexpr const char* kPlatform = "android";

bool DumpHas(const std::string& dump, const std::string& start, const std::string& part) {
  for (std::string line : Lines(dump)) {
    line.erase(0, line.find_first_not_of(' '));
    if (line.starts_with(start) && line.find(part) != std::string::npos) return true;
  }
  return false;
}

class HallWidgetsRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    hall = std::make_unique<devserver::HallServer>(e2etest::RoadHallOptions(kTimeScale));
    std::string why;
    ASSERT_TRUE(hall->Start(&why)) << why;
    // No profile pictures on this road.
    res = std::make_unique<devserver::ResourceServer>(
        e2etest::RoadResourceOptions(dir.Path() / "content" / "web", kTimeScale, ""));
    ASSERT_TRUE(res->Start(&why)) << why;
    ASSERT_EQ(e2etest::PackContent(dir.Path() / "pack-settings.json", dir.Path() / "content", dir.Path() / "keys",
                                   res->Url("/bingo"), hall->Port(), kPlatform),
              "");
  }
  void TearDown() override {
    if (res) res->Stop();
    if (hall) hall->Stop();
  }

  ClientResult Play(const std::string& steps) {
    const fs::path folder = dir.Path() / "client";
    EXPECT_TRUE(e2etest::EndTutorial(folder / "persistent"));
    const fs::path tree = dir.Path() / "content";
    const fs::path file = dir.Path() / "hall-widgets-road.autoplay";
    std::ofstream(file) << e2etest::HallPartOfMainRoad(ReadText(tree / "autoplay/main-road.autoplay")) << steps;
    std::vector<std::string> args = e2etest::ClientArgs(folder, tree);
    args.insert(args.end(), {"--autoplay", file.string(), "--seconds", "600"});
    ClientResult result = ClientProcess::Run(folder, ClientRunSpec{.args = args, .guard = std::chrono::seconds(240)});
    dump = ReadText(folder / "dump.txt");
    return result;
  }

  testsupport::TempDir dir{"hall-widgets-road"};
  std::unique_ptr<devserver::HallServer> hall;
  std::unique_ptr<devserver::ResourceServer> res;
  std::string dump;
};

TEST_F(HallWidgetsRoad, CounterHowToPlayAndRankWindowsAndTheRightPointsInTheHall) {
  const std::string widgets = "HallCanvas/HallWidgets";
  const std::string winWay = "MidCanvas/blackBg/CommonWinWayModel(Clone)";
  std::ostringstream steps;
  steps << "wait 0.5\n"
        << "expect " << widgets << "/TopPic/NumText \"0\"\n"
        << "tap " << widgets << "/GuidePlayBtn\n"
        << "object " << winWay << " within 30\n"
        << "tap " << winWay << "/CloseButton\n"
        << "wait 0.5\n"
        << "tap " << widgets << "/RankBtn\n"
        << "object MidCanvas/blackBg/RankUIDisplay(Clone) within 30\n"
        << "wait 1\n";
  ClientResult result = Play(steps.str());
  const std::string shown = result.Both() + "--- dump\n" + dump;
  ASSERT_FALSE(result.timedOut) << shown;
  ASSERT_EQ(result.status, 0) << shown;
  EXPECT_FALSE(DumpHas(dump, "CommonWinWayModel(Clone)", "")) << "closed: " << shown;
  EXPECT_TRUE(DumpHas(dump, "RankUIDisplay(Clone)", "")) << shown;
  EXPECT_TRUE(DumpHas(dump, "NumText", "\"0\"")) << shown;
  EXPECT_TRUE(DumpHas(dump, "RightPoint1", "point 3")) << shown;
  EXPECT_TRUE(DumpHas(dump, "RightPoint2", "point 4")) << shown;
  EXPECT_EQ(SanitizerReports(result.err), std::vector<std::string>{});
}

}  // namespace
