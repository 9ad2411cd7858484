// The hall's game-variant list end to end: the development hall and resource servers in-process on
// ports the system chose (time factor 10), the real content packed for them, and the built client
// playing the shipped autoplay file on a device whose tutorial is over. The hall's sample script fills the list from the variant table;
// a tap on the first variant downloads its pack with rising progress texts in the play log, commits
// it, and the client asks for the ready room's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "e2e/ContentRoad.h"
#include "e2e/RoadText.h"
#include "support/ClientProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Details;
using e2etest::ReadText;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

constexpr double kTimeScale = 10;

TEST(HallVariantRoad, TheScriptFilledListDownloadsTheTappedVariantAndEntersTheReadyRoom) {
  if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
  testsupport::TempDir dir("hall-variant-road");
  devserver::HallServer hall(e2etest::RoadHallOptions(kTimeScale));
  devserver::ResourceServer res(e2etest::RoadResourceOptions(dir.Path() / "content" / "web", kTimeScale));
  std::string why;
  ASSERT_TRUE(hall.Start(&why)) << why;
  ASSERT_TRUE(res.Start(&why)) << why;
  const fs::path out = dir.Path() / "content";
  const std::string packed =
      e2etest::PackContent(dir.Path() / "pack-settings.json", out, dir.Path() / "keys", res.Url("/bingo"), hall.Port());
  ASSERT_EQ(packed, "");

  const fs::path folder = dir.Path() / "client";
  ASSERT_TRUE(e2etest::EndTutorial(folder / "persistent"));
  std::vector<std::string> args = e2etest::ClientArgs(folder, out);
  args.insert(args.end(), {"--autoplay", (out / "autoplay/hall-variant.autoplay").string(), "--seconds", "600"});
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
  const fs::path base = out / "web/bingo" / ReadText(out / "web/bingo/version.txt") / "android";
  for (const char* file : {"BottomGame/GameSceneAsset/Game201/HotfixMain.lua.txt",
                           "BottomGame/GameSceneAsset/Game201/game201scene.respak"})
    EXPECT_EQ(ReadText(folder / "persistent" / file), ReadText(base / file)) << file;
  res.Stop();
  hall.Stop();
}

}  // namespace
