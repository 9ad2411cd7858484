// The compensation balance over its writers, read back from the preference store: the card reply adds
// what the purchase cost, and the return from a round, the settings window's way back to the hall
// (only while the network is fine) and the scripts' call take it off again, never below 0.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "core/GameManager.h"
#include "core/LuaCallVelkScenes.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "hall_ui/UISettings.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "resources/ABManager.h"
#include "room/RoomPanelsWorld.h"

namespace roomtest {
namespace {

using bingo::PackCommand;
using bingo::Player;

constexpr const char* kBelowZero = "用户补偿数量出错，小于0了，重置为0";

std::shared_ptr<bingo::Package> CardReply(int32_t balance) {
  bingo::Package p(PackCommand::SC_UserChooseCard_Ret);
  p.Write(balance);
  p.Write(int16_t{0});
  p.Write(int32_t{1});
  p.Write(int16_t{2});
  for (int i = 0; i < 4; ++i) p.Write(int16_t{0});
  return RoomPanelsWorld::Received(p);
}

class Compensation : public RoomPanelsWorld {
 protected:
  void SetUp() override {
    RoomPanelsWorld::SetUp();
    Load("ReadyLowerHalf");
  }
  static int32_t Stored() { return engine::Prefs::GetInt(bingo::PrefsKeys::kCompensate, -999); }
  void BackToHallFromSettings(bingo::GameNetStatu statu) {
    bingo::GameManagerStatics::GameNetStatu = statu;
    Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
    const engine::Ref<bingo::UISettings> window(engine::SceneObject::Create("UISetting")->Add<bingo::UISettings>());
    engine::Runtime::RunFrames(1);
    ASSERT_TRUE(window);
    window->OnLobbyButton();
    engine::Runtime::RunFrames(1);
  }
};

TEST_F(Compensation, EveryWriterFollowsTheOneRule) {
  struct Case {
    const char* writer;
    int32_t stored;        // INT_MIN: absent
    int32_t cost;          // Player::currentCompensateNum before, or the purchase's cost for a card reply
    int32_t expected;
    int32_t costAfter;
    bool belowZeroLine;
  };
  const Case cases[] = {
      {"card reply, lower balance", 10, 30, 40, 30, false},
      {"card reply, higher balance", 10, -20, -10, -20, false},
      {"card reply, nothing stored", INT_MIN, 30, 30, 30, false},
      {"scripts", 40, 30, 10, 30, false},
      {"scripts", 3, 5, 0, 5, true},
      {"scripts", INT_MIN, 5, 0, 5, true},
      {"scripts", INT_MAX, -20, INT_MAX, -20, false},
      {"round end", 40, 30, 10, 30, false},
      {"round end", 3, 5, 0, 5, true},
      {"settings, network fine", 40, 30, 10, 30, false},
      {"settings, network fine", 3, 5, 0, 5, true},
      {"settings, network bad", 40, 30, 40, 30, false},
  };
  const std::map<std::string, std::function<void(int32_t cost)>> writers = {
      {"card reply, lower balance", [this](int32_t cost) { Deliver(CardReply(Player::ticket - cost)); }},
      {"card reply, higher balance", [this](int32_t cost) { Deliver(CardReply(Player::ticket - cost)); }},
      {"card reply, nothing stored", [this](int32_t cost) { Deliver(CardReply(Player::ticket - cost)); }},
      {"scripts", [](int32_t) { bingo::GameManager::ResetUserCompensateNum(); }},
      {"round end",
       [this](int32_t) {
         bingo::LuaCallVelk::JumpSceneWhenGameOver();
         engine::Runtime::RunFrames(1);  // the ready room replaces the test's scene
         canvas = nullptr;
       }},
      {"settings, network fine",
       [this](int32_t) { BackToHallFromSettings(bingo::GameNetStatu::NetOk); }},
      {"settings, network bad",
       [this](int32_t) { BackToHallFromSettings(bingo::GameNetStatu::HeartNetBad); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.writer << ", stored " << c.stored << ", cost " << c.cost);
    if (c.stored == INT_MIN)
      engine::Prefs::DeleteKey(bingo::PrefsKeys::kCompensate);
    else
      engine::Prefs::SetInt(bingo::PrefsKeys::kCompensate, c.stored);
    Player::ticket = 500;
    Player::currentCompensateNum = std::string(c.writer).starts_with("card reply") ? 0 : c.cost;
    const int before = LogCount(engine::LogType::Log, kBelowZero);
    writers.at(c.writer)(c.cost);
    EXPECT_EQ(Stored(), c.expected);
    EXPECT_EQ(Player::currentCompensateNum, c.costAfter);
    EXPECT_EQ(LogCount(engine::LogType::Log, kBelowZero) - before, c.belowZeroLine ? 1 : 0);
  }
}

// A round that ends normally leaves the balance as it was, and the return drops the level's bundles.
TEST_F(Compensation, PurchaseAndNormalRoundEndCancelOut) {
  engine::Prefs::DeleteKey(bingo::PrefsKeys::kCompensate);
  Player::ticket = 500;
  Deliver(CardReply(470));
  EXPECT_EQ(Stored(), 30);
  const std::string path = "Game/Game1/Game1Res/game1res.respak";
  // The card panel's music opened the level's resource bundle and cached it under the game.
  auto bundle = bingo::ABManager::GetGameResABWithLocalPath(1, path);
  ASSERT_TRUE(bundle);
  const engine::Ref<engine::SceneObject> before(canvas);
  bingo::LuaCallVelk::JumpSceneWhenGameOver();
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(log.Contains("LoadScene  Ready   JumpScene"));
  EXPECT_FALSE(bingo::ABManager::GetGameResABWithLocalPath(1, path)) << "the level's bundles are closed";
  EXPECT_TRUE(bundle->IsClosed());
  engine::Runtime::RunFrames(1);
  canvas = nullptr;
  EXPECT_FALSE(before) << "the scene was switched";
  EXPECT_TRUE(engine::SceneObject::FindGlobal("Canvas/ReadyLowerHalf/UICardChoose")) << "the ready room, at once";
}

}  // namespace
}  // namespace roomtest
