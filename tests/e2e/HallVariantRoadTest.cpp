// The hall's game-variant list end to end: the development hall and resource servers in-process on
// ports the system chose (time factor 10), the real content packed for them, and the built client
// playing the shipped autoplay file on a device whose tutorial is over. The hall's sample script fills the list from the variant table;
// a tap on the first variant downloads its pack with rising progress texts in the play log, commits
// it, and the client asks for the ready room's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/HallServer.h"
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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The details of the play-log lines of one kind that begin with prefix ("   12.367 scene 1Main").
std::vector<std::string> Details(const std::string& out, const std::string& kind, const std::string& prefix = {}) {
  std::vector<std::string> details;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    double time = 0;
    std::string k, detail;
    if (!(in >> time >> k) || k != kind) continue;
    std::getline(in >> std::ws, detail);
    if (!detail.empty() && detail.back() == '\r') detail.pop_back();
    if (detail.rfind(prefix, 0) == 0) details.push_back(detail);
  }
  return details;
}

TEST(HallVariantRoad, TheScriptFilledListDownloadsTheTappedVariantAndEntersTheReadyRoom) {
  if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
  testsupport::TempDir dir("hall-variant-road");
  devserver::HallOptions hallOptions;
  hallOptions.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
  hallOptions.timeScale = kTimeScale;
  hallOptions.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
  devserver::HallServer hall(hallOptions);
  devserver::ResourceOptions resOptions;
  resOptions.webRoot = dir.Path() / "content" / "web";
  resOptions.socialPath = "social";
  resOptions.timeScale = kTimeScale;
  devserver::ResourceServer res(resOptions);
  std::string why;
  ASSERT_TRUE(hall.Start(&why)) << why;
  ASSERT_TRUE(res.Start(&why)) << why;
  const fs::path packSettings = dir.Path() / "pack-settings.json";
  std::ofstream(packSettings) << json{{"HostUrl", res.Url("/bingo")}, {"hallHost", "127.0.0.1"}, {"hallPort", hall.Port()}}
                                     .dump();
  pack::PackOptions options;
  options.content = fs::path(BINGO_SOURCE_DIR) / "content";
  options.out = dir.Path() / "content";
  options.settings = packSettings;
  options.keys = dir.Path() / "keys";
  options.platforms = {"android"};
  pack::PackResult packed = pack::Pack(options);
  std::string errors;
  for (const auto& line : packed.errors) errors += "\n" + line;
  ASSERT_EQ(packed.status, pack::kBuilt) << errors;

  const fs::path folder = dir.Path() / "client";
  // The tutorial is over on this device, so that its mask covers nothing of the hall.
  fs::create_directories(folder / "persistent");
  ASSERT_TRUE(engine::Prefs::Open(folder / "persistent" / "prefs.sqlite"));
  ASSERT_TRUE(engine::Prefs::SetString("guide", "true"));
  engine::Prefs::Close();
  testsupport::SettingsBuilder settings(folder);
  json clientSettings = json::parse(ReadText(options.out / "client-settings.json"));
  for (const auto& [key, value] : clientSettings.items()) settings.Set(key, value);
  const std::vector<std::string> args = {"--settings", settings.Write().string(), "--fast", "--time-scale", "10",
                                         "--play-log", "--dump", (folder / "dump.txt").string(), "--autoplay",
                                         (options.out / "autoplay/hall-variant.autoplay").string(), "--seconds", "600"};
  const ClientResult result = ClientProcess::Run(folder / "run", ClientRunSpec{.args = args, .guard = std::chrono::seconds(300)});
  const std::string show = result.Both() + "--- dump\n" + ReadText(folder / "dump.txt");
  ASSERT_FALSE(result.timedOut) << show;
  ASSERT_EQ(result.status, 0) << show;

  // The button's progress texts, rising to the whole pack.
  const auto texts = Details(result.out, "download", "variant 201: ");
  std::vector<float> percents;
  for (const auto& t : texts)
    if (!t.empty() && t.back() == '%') percents.push_back(std::stof(t.substr(13)));
  ASSERT_FALSE(percents.empty()) << show;
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << show;
  EXPECT_EQ(percents.back(), 100.0f) << show;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "variant 201: Downloading Failed"), 0) << show;
  EXPECT_EQ(Details(result.out, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main", "Ready"})) << show;
  // The pack in the persistent folder is the server's.
  const fs::path base = options.out / "web/bingo" / ReadText(options.out / "web/bingo/version.txt") / "android";
  for (const char* file : {"BottomGame/GameSceneAsset/Game201/HotfixMain.lua.txt",
                           "BottomGame/GameSceneAsset/Game201/game201scene.respak"})
    EXPECT_EQ(ReadText(folder / "persistent" / file), ReadText(base / file)) << file;
  res.Stop();
  hall.Stop();
}

}  // namespace
