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
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/HallServer.h"
#include "e2e/MainRoadSteps.h"
#include "devserver/ResourceServer.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "pack/Packer.h"
#include "support/ClientProcess.h"
#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

constexpr double kTimeScale = 10;
constexpr const char* kPlatform = "android";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> SanitizerReports(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(err))
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
      if (line.find(mark) != std::string::npos) out.push_back(line);
  return out;
}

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
    devserver::HallOptions hallOptions;
    hallOptions.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    hallOptions.timeScale = kTimeScale;
    hallOptions.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
    hall = std::make_unique<devserver::HallServer>(hallOptions);
    std::string why;
    ASSERT_TRUE(hall->Start(&why)) << why;
    devserver::ResourceOptions resOptions;
    resOptions.webRoot = dir.Path() / "content" / "web";
    resOptions.timeScale = kTimeScale;
    res = std::make_unique<devserver::ResourceServer>(resOptions);
    ASSERT_TRUE(res->Start(&why)) << why;
    Pack();
  }
  void TearDown() override {
    if (res) res->Stop();
    if (hall) hall->Stop();
  }

  void Pack() {
    const fs::path settings = dir.Path() / "pack-settings.json";
    std::ofstream(settings) << json{{"HostUrl", "http://127.0.0.1:" + std::to_string(res->Port()) + "/bingo"},
                                    {"hallHost", "127.0.0.1"},
                                    {"hallPort", hall->Port()}}
                                   .dump();
    pack::PackOptions options;
    options.content = fs::path(BINGO_SOURCE_DIR) / "content";
    options.out = dir.Path() / "content";
    options.settings = settings;
    options.keys = dir.Path() / "keys";
    options.platforms = {kPlatform};
    pack::PackResult packed = pack::Pack(options);
    std::string errors;
    for (const auto& line : packed.errors) errors += "\n" + line;
    ASSERT_EQ(packed.status, pack::kBuilt) << errors;
  }

  // The tutorial is over on this device, so that its mask covers nothing.
  void EndTutorial(const fs::path& persistent) {
    fs::create_directories(persistent);
    ASSERT_TRUE(engine::Prefs::Open(persistent / "prefs.sqlite"));
    ASSERT_TRUE(engine::Prefs::SetString("guide", "true"));
    engine::Prefs::Close();
  }

  ClientResult Play(const std::string& steps) {
    const fs::path folder = dir.Path() / "client";
    EndTutorial(folder / "persistent");
    const fs::path tree = dir.Path() / "content";
    testsupport::SettingsBuilder settings(folder);
    json packedSettings = json::parse(ReadText(tree / "client-settings.json"));
    for (const auto& [key, value] : packedSettings.items()) settings.Set(key, value);
    const fs::path file = dir.Path() / "hall-widgets-road.autoplay";
    std::ofstream(file) << e2etest::HallPartOfMainRoad(ReadText(tree / "autoplay/main-road.autoplay")) << steps;
    const std::vector<std::string> args = {"--settings", settings.Write().string(), "--fast", "--time-scale", "10",
                                           "--play-log", "--dump", (folder / "dump.txt").string(), "--autoplay",
                                           file.string(), "--seconds", "600"};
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
