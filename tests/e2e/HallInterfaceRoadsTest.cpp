// The hall interface end to end against the development hall server in-process: the shipped
// persistent canvases and windows, a hall scene that places the shipped settings and ad buttons, the
// SDK stand-ins driven by a script file named by the settings, and taps by object path as the
// client runner's autoplay makes them. A rewarded video from the hall's ad button runs its whole
// road to the claimed reward; the settings window switches the music, binds a social account and
// logs out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "e2e/LoginRoadWorld.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;
using testsupport::PumpUntil;
using namespace std::chrono_literals;

std::string BodyString(const std::vector<uint8_t>& body) {
  if (body.size() < 2) return "<short>";
  size_t n = (size_t{body[0]} << 8) | body[1];
  return std::string(body.begin() + 2, body.begin() + 2 + std::min(n, body.size() - 2));
}

// A hall scene that places the shipped settings and ad buttons.
class HallInterfaceRoads : public e2etest::LoginRoadWorld {
 protected:
  HallInterfaceRoads() : LoginRoadWorld("device-hall-ui") {}

  json HallChildren(const std::filesystem::path&) override {
    return {{{"template", "SettingButton"}, {"transform", {{"rect", {{"anchoredPosition", {-860, 480}}}}}}},
            {{"template", "AdButton"}, {"transform", {{"rect", {{"anchoredPosition", {860, 0}}}}}}}};
  }

  // The loading scene at its hand-over, then the guest button: the hall.
  void BootToTheHall() {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Tap("LoginUI/Btn_tourist");
    ASSERT_TRUE(PumpUntil([] { return InHall(); }));
    // The hall's own start marks the player as in the hall.
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    engine::Runtime::RunFrames(2);
  }

  // The requests of these commands the server received, in order, each as "<command> <placement>".
  std::vector<std::string> AdRequests() {
    std::vector<std::string> out;
    for (const auto& frame : server->Received()) {
      auto c = static_cast<PackCommand>(frame.command);
      if (c == PackCommand::CS_ShowAdAndReduceTimes || c == PackCommand::CS_VideoRewardWillGetInfo ||
          c == PackCommand::CS_GetVideoReward)
        out.push_back(std::to_string(frame.command) + " " + BodyString(frame.body));
    }
    return out;
  }
};

TEST_F(HallInterfaceRoads, ARewardedVideoFromTheHallRunsToTheClaimedReward) {
  ASSERT_NO_FATAL_FAILURE(Script({{"ads.rewardedAvailable", true}, {"ads.rewardedShow", "completed"}}));
  ASSERT_NO_FATAL_FAILURE(BootToTheHall());
  engine::SceneObject* button = engine::UiDriver::Find("HallCanvas/AdButton/AdBtn");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->ActiveSelf()) << "no poll yet";
  ASSERT_TRUE(PumpUntil([&] { return button->ActiveSelf(); }, 20s)) << "the first poll finds a video";

  server->ClearReceived();
  Tap("HallCanvas/AdButton/AdBtn");
  ASSERT_TRUE(PumpUntil([] { return engine::UiDriver::Find("MidCanvas(Clone)/blackBg/WATCH_MORE(Clone)") != nullptr; }))
      << "reply 274 queues the watch-more window";
  EXPECT_EQ(AdRequests(), (std::vector<std::string>{"275 Reward_main", "273 Reward_main"}));
  EXPECT_EQ(Player::get_ticketForRewardVideo, 5);
  const std::string dump = engine::TreeDump::Text();
  EXPECT_NE(dump.find("WATCH_MORE(Clone)"), std::string::npos) << dump;
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(button->ActiveSelf()) << "the hall placement cools down";

  Tap("MidCanvas(Clone)/blackBg/WATCH_MORE(Clone)/Btn_close");
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_GetVideoReward, 1));
  EXPECT_EQ(AdRequests(), (std::vector<std::string>{"275 Reward_main", "273 Reward_main", "271 Reward_main"}));
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(engine::UiDriver::Find("MidCanvas(Clone)/blackBg")->ActiveSelf()) << "the background hides";
  EXPECT_EQ(Player::get_ticketForRewardVideo, 0);
}

TEST_F(HallInterfaceRoads, TheSettingsWindowSwitchesTheMusicBindsASocialAccountAndLogsOut) {
  ASSERT_NO_FATAL_FAILURE(Script({{"social.login", {{{"outcome", "success"}, {"userId", "42042"}}}},
                                  {"social.graph", {R"({"id":"42042","name":"Ada"})"}}}));
  ASSERT_NO_FATAL_FAILURE(BootToTheHall());
  const std::string window = "MidCanvas(Clone)/blackBg/UISetting(Clone)";
  Tap("HallCanvas/SettingButton");
  engine::Runtime::RunFor(1.0);
  ASSERT_TRUE(engine::UiDriver::Find(window)) << engine::TreeDump::Text();

  Tap(window + "/Music/MusicButton_ON");
  EXPECT_EQ(engine::Prefs::GetString("Music_Off_ON"), "2");
  EXPECT_FALSE(Player::Music_Off_ON);
  EXPECT_TRUE(GameManager::Instance->Channel(0)->mute);
  engine::Runtime::RunFrames(1);
  Tap(window + "/Music/MusicButton_Off");
  EXPECT_EQ(engine::Prefs::GetString("Music_Off_ON"), "1");
  EXPECT_FALSE(GameManager::Instance->Channel(0)->mute);

  Tap(window + "/Btn_Login");
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1)) << "the binding request";
  EXPECT_TRUE(Player::isFBLogin);

  // The binding's reply loads the hall again; the window on the pop-up layer stays, with the log-out
  // caption.
  ASSERT_TRUE(PumpUntil([&] { return hallActivations == 2; })) << "the binding's reply";
  engine::Runtime::RunFrames(2);
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  auto* caption = engine::UiDriver::Find(window + "/Btn_Login/Text");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->Get<engine::Text>()->GetText(), "facebook Logout");
  Tap(window + "/Btn_Login");
  ASSERT_TRUE(PumpUntil([] { return engine::Scenes::CurrentName() == "0Loading"; })) << [&] {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message + "\n";
    return out + engine::TreeDump::Text();
  }();
  EXPECT_FALSE(NetLobby::hallNetHasOpen);
  EXPECT_EQ(Player::pid, -1);
  EXPECT_FALSE(engine::Prefs::HasKey("UserFBId"));
  ASSERT_TRUE(PumpUntil([&] { return server->Connections().empty(); })) << "the socket is closed";
}

}  // namespace
}  // namespace bingo
