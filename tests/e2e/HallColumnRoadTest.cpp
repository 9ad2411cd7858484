// The hall's activity column, shop and VIP buttons end to end over the real content: the development
// hall and resource servers in-process at the time factor 10, the content packed once, and the built
// bingo-client playing the shipped hall-widgets autoplay with the play log and the tree dump. The
// device's guest account is on the server beforehand with a day's challenge progress and a VIP
// level, so the column's text and the VIP icon show what the server sent, not a new account's zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "e2e/ContentRoad.h"
#include "e2e/RoadText.h"
#include "engine/platform/Device.h"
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

constexpr double kTimeScale = 10;
constexpr const char* kDeviceId = "6f0c2d1e-8a4b-4c3d-9e5f-1a2b3c4d5e6f";
constexpr int16_t kChallengeProgress = 3;
constexpr int16_t kVipLevel = 2;
constexpr const char* kColumn = "HallCanvas/HallColumnAndShop/Canvas";

// The dump lines under the first line that is `head` or begins with it and a space, trimmed, as far as its subtree goes.
std::vector<std::string> Subtree(const std::string& dump, const std::string& head) {
  std::vector<std::string> out;
  const std::vector<std::string> lines = Lines(dump);
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t depth = lines[i].find_first_not_of(' ');
    if (depth == std::string::npos) continue;
    const std::string text = lines[i].substr(depth);
    if (text != head && !text.starts_with(head + " ")) continue;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const size_t d = lines[j].find_first_not_of(' ');
      if (d == std::string::npos) continue;
      if (d <= depth) break;
      out.push_back(lines[j].substr(d));
    }
    break;
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The servers, the packed content and the one client run, made once per test program.
class ColumnWorld : public e2etest::PackedRoad {
 public:
  ColumnWorld() : PackedRoad("hall-column-road") {
    if (Start(e2etest::RoadHallOptions(kTimeScale))) SeedAccount();
    if (error.empty()) Play();
  }

  ClientResult result;
  std::string dump;
  std::vector<devserver::ReceivedFrame> received;

  std::string Show() const { return result.Both() + "--- dump\n" + dump; }

 private:
  // The device's identity and its guest account on the server, with the day's progress and a VIP
  // level; the tutorial is over on this device, so that its mask covers nothing.
  void SeedAccount() {
    const fs::path persistent = dir.Path() / "client" / "persistent";
    fs::create_directories(persistent);
    std::ofstream(persistent / engine::Device::IdentityFileName()) << kDeviceId << "\n";
    bool created = false;
    auto account = hall->Accounts().FindOrCreate(0, kDeviceId, "", &created);
    if (!account) {
      error = "the guest account could not be made";
      return;
    }
    account->challengeProgress = kChallengeProgress;
    account->vipLevel = kVipLevel;
    if (!hall->Accounts().Save(*account)) error = "the guest account could not be saved";
    if (!e2etest::EndTutorial(persistent)) error = "the tutorial's end could not be stored";
  }

  void Play() {
    const fs::path folder = dir.Path() / "client";
    std::vector<std::string> args = e2etest::ClientArgs(folder, Out());
    args.insert(args.end(), {"--autoplay", (Out() / "autoplay/hall-widgets.autoplay").string(), "--seconds", "600"});
    hall->ClearReceived();
    result = ClientProcess::Run(folder, ClientRunSpec{.args = args, .guard = std::chrono::seconds(240)});
    dump = ReadText(folder / "dump.txt");
    received = hall->Received();
  }
};

ColumnWorld* world = nullptr;

[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new e2etest::DeleteAfterLastTest(world));

class HallColumnRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    if (!world) world = new ColumnWorld();
    ASSERT_TRUE(world->Error().empty()) << world->Error();
    ASSERT_FALSE(world->result.timedOut) << world->Show();
    ASSERT_EQ(world->result.status, 0) << world->Show();
  }
  std::vector<std::string> Windows() const { return Details(world->result.out, "window"); }
};

TEST_F(HallColumnRoad, TheAutoplayRunsToItsEndWithoutSanitizerReports) {
  EXPECT_EQ(Details(world->result.out, "scene"), (std::vector<std::string>{"Splash", "0Loading", "1Main"}))
      << world->Show();
  EXPECT_EQ(Details(world->result.out, "end"), std::vector<std::string>{"autoplay done"}) << world->Show();
  EXPECT_EQ(SanitizerReports(world->result.err), std::vector<std::string>{});
}

TEST_F(HallColumnRoad, TheColumnIsBuiltAndTheServersProgressShowsOnTheChallengeButton) {
  size_t asked = 0;
  for (const auto& frame : world->received)
    if (frame.command == static_cast<int32_t>(bingo::PackCommand::CS_GetChangleProgress)) ++asked;
  EXPECT_EQ(asked, 1u) << "one build, one request";
  EXPECT_TRUE(Has(Details(world->result.out, "recv"), "139 SC_GetChangleProgress_Ret")) << world->Show();

  // One placeholder per row, the count-down twin sharing the free bonus's.
  EXPECT_EQ(Subtree(world->dump, "UILeft"), (std::vector<std::string>{"ActiveBtnPos1", "ActiveBtnPos3"})) << world->dump;
  // A new day's account waits an hour for its free bonus: the count-down twin shows in the free
  // bonus's place (the dump lists active objects only).
  const auto column = Subtree(world->dump, "Canvas");
  ASSERT_FALSE(column.empty()) << world->dump;
  EXPECT_FALSE(Has(column, "HallLeftModel1(Clone)")) << world->dump;
  EXPECT_TRUE(Has(column, "HallLeftModelTime(Clone)")) << world->dump;
  EXPECT_TRUE(Has(Subtree(world->dump, "HallLeftModelTime(Clone)"), "TimeText \"00:5")) << world->dump;
  const auto challenge = Subtree(world->dump, "HallLeftModel2(Clone)");
  EXPECT_TRUE(Has(challenge, "ProgressText \"" + std::to_string(kChallengeProgress) + "/5\"")) << world->dump;
  EXPECT_TRUE(Has(challenge, "ProgressImage sprite=none fill=0.6")) << world->dump;
}

TEST_F(HallColumnRoad, ATapOnTheChallengeButtonOpensItsBuiltInWindowAndItsCloseButtonClosesIt) {
  const auto windows = Windows();
  const auto shown = std::find(windows.begin(), windows.end(), "shown UIPiggyGift(Clone)");
  ASSERT_NE(shown, windows.end()) << world->Show();
  EXPECT_NE(std::find(shown, windows.end(), "closed UIPiggyGift(Clone)"), windows.end()) << world->Show();
  EXPECT_EQ(std::count(windows.begin(), windows.end(), "shown UIPiggyGift(Clone)"), 1) << world->Show();
}

TEST_F(HallColumnRoad, TheShopAndVipWindowsOpenFromTheirButtonsOneAfterTheOther) {
  const auto windows = Windows();
  std::vector<std::string> ours;
  for (const std::string& w : windows)
    if (w.find("ShopPrefabUI") != std::string::npos || w.find("VIP_Prefab_UI") != std::string::npos) ours.push_back(w);
  EXPECT_EQ(ours, (std::vector<std::string>{"shown ShopPrefabUI(Clone)", "closed ShopPrefabUI(Clone)",
                                            "shown VIP_Prefab_UI(Clone)", "closed VIP_Prefab_UI(Clone)"}))
      << world->Show();
  EXPECT_FALSE(Has(Lines(world->dump), "ShopPrefabUI(Clone)")) << world->dump;
}

TEST_F(HallColumnRoad, TheVipIconFollowsTheLevelOfTheAccountRecord) {
  EXPECT_TRUE(Has(Lines(world->dump), "VipBtn sprite=VipUI_" + std::to_string(kVipLevel))) << world->dump;
}

}  // namespace
