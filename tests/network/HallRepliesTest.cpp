// The hall connection's reply handlers, each fed through the connection's own queue: what each
// writes into the player state, the hooks and events it reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HallSessionWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SdkScript.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;

class HallReplies : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2);
    builtin.AddScene("1Main", json{{"scene", "1Main"}, {"roots", json::array()}});
    SetBuiltin(builtin);
    ASSERT_NO_FATAL_FAILURE(OpenSession());
    sceneListener_ = engine::Scenes::AddActivatedListener([this](const std::string& name) { loaded.push_back(name); });
  }
  void TearDown() override {
    engine::Scenes::RemoveActivatedListener(sceneListener_);
    HallSessionWorld::TearDown();
  }

  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> names;
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent") names.push_back(call["args"]["name"]);
    return names;
  }
  int Heard(PackCommand command) const {
    int n = 0;
    for (const auto& p : heard) n += p->msgid == command;
    return n;
  }

  std::vector<std::string> loaded;

 private:
  int sceneListener_ = -1;
};

struct BindingCase {
  const char* label;
  uint8_t result;
  PlayerCurrentScene scene;
};

class BindingReply : public HallReplies, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingReply, BothOutcomesAndTheHallReload) {
  const BindingCase& c = GetParam();
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  Player::pid = 555;
  Player::name = "Before";
  Player::currentScene = c.scene;
  engine::Prefs::SetString(PrefsKeys::kAccount, "guest-555");
  sdk::CallRecord::Clear();

  Package reply(PackCommand::SC_TouristFBLogin_Ret);
  reply.Write(c.result);
  if (c.result == 1) {
    // The account record of the bound account, as the server writes it.
    reply.Write(int64_t{777});
    reply.Write(std::string("Bound"));
    reply.Write(int16_t{3});
    for (int i = 0; i < 2; ++i) reply.Write(int32_t{0});  // experience, VIP level and points below
  } else {
    reply.Write(std::string("ignored"));
    reply.Write(std::string("Other Name"));
  }
  Deliver(reply);

  if (c.result == 1) {
    EXPECT_EQ(Player::pid, 777);
    EXPECT_EQ(Player::name, "Bound");
    EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kAccount), "guest-555");
  } else {
    EXPECT_EQ(Player::pid, 555) << "the earlier login's account";
    EXPECT_EQ(Player::name, "Other Name");
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKeys::kAccount));
  }
  bool taLogin = false;
  for (const auto& call : SdkCalls("productAnalytics"))
    taLogin |= call["call"] == "Login" && call["args"]["accountId"] == (c.result == 1 ? "777" : "555");
  EXPECT_TRUE(taLogin);
  EXPECT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_Puzzle), 1));
  EXPECT_EQ(ReceivedBodies(static_cast<int32_t>(PackCommand::CS_Puzzle))[0], testsupport::Bytes{});
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Heard(PackCommand::CC_RefreshUserInfoShowUI), c.result == 1 ? 2 : 1) << "the record's own 1004 too";
  const bool inHall = c.scene == PlayerCurrentScene::PlayerAtHallScene;
  EXPECT_EQ(loaded, inHall ? std::vector<std::string>{"1Main"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, BindingReply,
                         ::testing::Values(BindingCase{"BoundInHall", 1, PlayerCurrentScene::PlayerAtHallScene},
                                           BindingCase{"BoundInReadyRoom", 1, PlayerCurrentScene::PlayerAtReadyScene},
                                           BindingCase{"TakenInHall", 0, PlayerCurrentScene::PlayerAtHallScene},
                                           BindingCase{"TakenInGame", 0, PlayerCurrentScene::PlayerAtGameScene},
                                           BindingCase{"OtherResultInLoad", 2, PlayerCurrentScene::PlayerAtLoadScene}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bingo
