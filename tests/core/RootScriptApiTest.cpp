// The way back to the hall, and what scripts reach of the root object and the helpers.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/Helper.h"
#include "core/bind/CoreBindings.h"
#include "engine/media/Audio.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "scripting/ScriptEnv.h"

namespace {

using bingo::Player;
using bingo::PlayerCurrentScene;

class RootScriptApi : public testsupport::CoreWorld {
 protected:
  // The way back to the hall needs a scene called "1Main" to load, and scripts need the bindings
  // before their first line runs. The scene has no roots, so nothing in it can be mistaken for an
  // object that survived.
  void SetUp() override {
    CoreWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .AddScene("1Main", nlohmann::json{{"scene", "1Main"}, {"roots", nlohmann::json::array()}});
    Builtin(builtin);
    bingo::RegisterCoreBindings();
  }

  // The assertion ends only this helper. A test goes on after a failed script, and its later
  // checks may fail as a result.
  void Exec(const std::string& lua) {
    auto result = bingo::ScriptEnv::Shared().DoString(lua, "test", "test");
    ASSERT_TRUE(result.ok) << result.error;
  }
};

TEST_F(RootScriptApi, BackToHallDoesNothingInTheHallAndElsewhereClearsThePopUpsAndLoadsTheHall) {
  auto* mid = MakeMidCanvas();
  engine::SceneObject::Create("Window", mid->blackBg.Get());
  mid->blackBg->SetActive(true);

  struct Case {
    PlayerCurrentScene scene;
    bool leaves;
  };
  // The order matters because both cases share one window. The hall case must leave it and the
  // shown layer untouched, so that the game case still has something to clear.
  for (const Case& c : {Case{PlayerCurrentScene::PlayerAtHallScene, false}, Case{PlayerCurrentScene::PlayerAtGameScene, true}}) {
    SCOPED_TRACE(static_cast<int>(c.scene));
    Player::currentScene = c.scene;
    Player::hasGetSettlement = true;
    gm->BackToHall();
    // Leaving also resets the settlement flag at once, before the scene changes. In the hall the
    // flag keeps its value.
    EXPECT_EQ(Player::hasGetSettlement, !c.leaves);
    EXPECT_EQ(mid->blackBg->ActiveSelf(), !c.leaves);
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(engine::Scenes::CurrentName() == "1Main", c.leaves) << "before the next frame";
    EXPECT_EQ(mid->blackBg->Find("Window") == nullptr, c.leaves);
  }
  EXPECT_TRUE(gm->Object().IsSurvivor()) << "the root object outlives the switch";
}

TEST_F(RootScriptApi, ScriptsPlayOnChannelsRollNumbersAndBounceWithTheirOwnHelpers) {
  auto* text = engine::SceneObject::Create("Score")->Add<engine::Text>();
  engine::SceneObject::Create("Btn");
  engine::Runtime::RunFor(1.0);
  // The calls run in one chunk with no frame between them, so the checks that follow see the state
  // they leave immediately. The variables are globals and stay in the shared script environment
  // after the chunk ends.
  Exec(R"(
    local gm = GameManager.Instance
    gm:PlayHallAudio(1, "Click_effect", false)
    gm:CloseMusic(2)
    seqHandle = gm:rank_num_roll(1, 2, SceneObject.Find("Score"):Get("Text"), "", "")
    h1 = Helper()
    h1:ButtonClickSwoosherWithSeq(SceneObject.Find("Btn").transform)
    gateAfter = Helper.isReadToClickBig
    Helper.UIOpenSwoosher(SceneObject.Find("Btn").transform)
  )");
  ASSERT_EQ(engine::Audio::PlayLog().size(), 1u);
  // The script names only "Click_effect"; the hall folder is put in front of it on the C++ side.
  EXPECT_EQ(engine::Audio::PlayLog()[0].clip, "Audio/Hall/Click_effect");
  EXPECT_TRUE(Channel(2)->mute);
  // The roll shows 3 straight after the call and reaches its end value 2 within the 1.1 s that run
  // below.
  EXPECT_EQ(text->GetText(), "3");
  EXPECT_FALSE(bingo::Helper::isReadToClickBig) << "a script's sequenced bounce closes the shared gate";
  // Read before any frame has run, so the calls themselves set the small starting scale and the
  // animation grows it later.
  EXPECT_NEAR(engine::SceneObject::FindGlobal("Btn")->GetTransform().LocalScale().x, 0.3f, 1e-4);
  engine::Runtime::RunFor(1.1);
  EXPECT_EQ(text->GetText(), "2");
  // The gate is a static that all helpers share, so it must open again when the bounce is over.
  EXPECT_TRUE(bingo::Helper::isReadToClickBig);
}

}  // namespace
