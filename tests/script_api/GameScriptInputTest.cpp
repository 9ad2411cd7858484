// Level 1's game script against what it may receive: a message shorter than its body, a refused
// claim, and a scene bundle without its card template. No server: the room's messages are dispatched
// by hand on the hall connection's queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "network/Player.h"
#include "script_api/RoundScriptsWorld.h"
#include "support/BundleBuilder.h"

namespace {

using namespace bingo;
namespace fs = std::filesystem;

constexpr const char* kSceneBundle = "Game/Game1/Game1Scene/game1scene.respak";

class GameScriptInput : public scriptapitest::ScriptApiWorld {
 protected:
  void SetUp() override {
    ScriptApiWorld::SetUp();
    const fs::path base = fs::path(BINGO_SOURCE_DIR) / "content/scripts";
    for (const char* module : {"game1/GameMain", "game1/Cards", "room/RoundState"}) {
      std::ifstream in(base / (std::string(module) + ".lua"), std::ios::binary);
      Plant(std::string("LuaScript/") + module + ".lua.txt",
            std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, true);
    }
    Trust();
    Player::gameId = 1;
    Player::gameSceneABLocalPath = kSceneBundle;
    Player::userChooseCardNum = 2;
    Player::pid = 4242;
    // Balls 1, 2, 3, ... in order; every card holds 1 to 15 in its first column.
    GameManager::Instance->ballArr.clear();
    for (int32_t b = 1; b <= 75; ++b) GameManager::Instance->ballArr.push_back(b);
  }

  // The game scene from its bundle, the draw begun `seconds` ago.
  void EnterGame(double seconds) {
    Run("local state = require('LuaScript/room/RoundState') state.roundId = 1 state.StartedAgo(Time.Now, " +
        std::to_string(seconds) + ")");
    auto bundle = engine::Bundle::Open(persistent / kSceneBundle);
    ASSERT_TRUE(bundle);
    ASSERT_TRUE(engine::Scenes::Load("Game1"));
    engine::Runtime::RunFrames(3);
    bundle->Close(false);
    ASSERT_EQ(engine::Scenes::CurrentName(), "Game1");
  }

  engine::Button* Bingo() const { return engine::SceneObject::FindGlobal("Canvas/BingoButton")->Get<engine::Button>(); }

  int ErrorLines() const {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.message.starts_with("LuaException: ");
    return n;
  }

  static std::shared_ptr<Package> Refusal(const std::string& reason) {
    Package p(PackCommand::GC_BingoRet);
    p.Write(uint8_t{0});
    p.Write(reason);
    return Incoming(p);
  }
};

TEST_F(GameScriptInput, AMessageShorterThanItsBodyIsAnErrorOfThatMessageOnly) {
  EnterGame(0);
  // A settlement that announces 5000 gains: reading them runs past the packet's capacity.
  Package cut(PackCommand::SC_SubmitDataForJieSuan_Ret);
  cut.Write(int32_t{5000});
  cut.Write(int32_t{1});
  cut.Write(int32_t{20});
  log.Clear();
  Dispatch(Incoming(cut));
  EXPECT_EQ(ErrorLines(), 1);
  EXPECT_TRUE(log.Contains("onmessage"));
  EXPECT_FALSE(Player::hasGetSettlement) << "nothing of the broken settlement was taken";
  EXPECT_FALSE(engine::SceneObject::FindGlobal("Canvas/JieSuanPanel", true)->ActiveSelf());
  // The component runs on: the balls still fall due and the next message is read.
  const std::string before = TextOf("Canvas/BallView/CountText");
  Run("require('LuaScript/room/RoundState').StartedAgo(Time.Now, 12)");
  engine::Runtime::RunFrames(2);
  EXPECT_NE(TextOf("Canvas/BallView/CountText"), before);
  Dispatch(Refusal("No round is running"));
  EXPECT_EQ(ErrorLines(), 1);
  EXPECT_TRUE(log.Contains("claim refused: No round is running"));
}

TEST_F(GameScriptInput, ARefusedClaimLeavesTheButtonReadyForTheCard) {
  // Five balls down the first column of a card: a column line on every card that holds them.
  EnterGame(5 * 75 + 1);
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(Bingo()->interactable) << "every card has lines by the last ball";
  Bingo()->onClick.Invoke();
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(Bingo()->interactable) << "the claims wait for their answers";
  Dispatch(Refusal("Ball 75 is not drawn yet"));
  EXPECT_TRUE(Bingo()->interactable) << "the refused card may claim again";
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(GameScriptInput, ASceneBundleWithoutTheCardTemplateLeavesTheCardAreaEmpty) {
  // The level's scene bundle without its card and continue templates.
  testsupport::BundleBuilder bundle("game1scene");
  std::ifstream in(fs::path(BINGO_SOURCE_DIR) / "content/bundles/Game/Game1/Game1Scene/game1scene.respak/scenes/Game1.json");
  bundle.AddScene("Game1", nlohmann::json::parse(in));
  bundle.WriteTo(persistent / kSceneBundle);
  log.Clear();
  EnterGame(0);
  EXPECT_EQ(engine::SceneObject::FindGlobal("Canvas/CardArea")->ChildCount(), 0);
  EXPECT_TRUE(log.Contains("no Card in " + std::string(kSceneBundle)));
  EXPECT_EQ(ErrorLines(), 0) << "a missing template is no script error";
  // The round goes on without cards.
  Dispatch(Refusal("No cards in this round"));
  EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
