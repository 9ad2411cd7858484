// The shipped content of the ready room: the "Ready" scene and the reward-row template build without a
// warning or error line, the round clock's every field is wired, and the clips and sprites it plays
// and shows are in the built-in resources and in level 1's bundles.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/media/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"
#include "room/CountDownToBegain.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;

// Checks shipped content rather than behaviour: it loads the real scenes, template, clips and
// sprites and looks at what came out. Each build check notes the length of the log, does the
// loading, and then requires that no warning, error or exception was added since. After that the
// tests follow the object references the room's code relies on, using ASSERT where a later line
// dereferences the result, so that a missing object ends the test instead of crashing it.
class ReadyContent : public testsupport::RoomWorld {
 protected:
  // Takes the log's length from before the step and checks the entries from that index on: with
  // before at 4, entries 0 to 3 are ignored. The log must not be cleared in between, or the index
  // would skip new entries. Plain information lines are allowed.
  void ExpectNoProblemsSince(size_t before, const std::string& what) {
    auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i) {
      EXPECT_NE(entries[i].type, engine::LogType::Warning) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Error) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Exception) << what << ": " << entries[i].message;
    }
  }
};

TEST_F(ReadyContent, TheSceneBuildsCleanAndWiresTheRoundClock) {
  // Taken before entering the room, so that lines logged while the scene loads count as well.
  const size_t before = log.Entries().size();
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  ExpectNoProblemsSince(before, "Ready");

  EXPECT_EQ(clock->Object().Root()->Name(), "Canvas");
  // The fields are tested as one chain, so a failure says that some text is unwired but not which
  // one.
  EXPECT_TRUE(clock->showTimeText && clock->showTimeText2 && clock->leftText1 && clock->leftText2 &&
              clock->rightText1 && clock->rightText2 && clock->bingoNumText);
  EXPECT_TRUE(clock->BGImageObj && clock->BGImageObj->Get<engine::Image>());
  ASSERT_TRUE(clock->UICardChoose && clock->UIRoomInformation);
  EXPECT_EQ(clock->UICardChoose->Path(), "Canvas/ReadyLowerHalf/UICardChoose");
  EXPECT_EQ(clock->UIRoomInformation->Path(), "Canvas/ReadyLowerHalf/UIRoomInformation");
  EXPECT_TRUE(engine::SceneObject::FindGlobal("Canvas/ReadyTopBar", true));

  ASSERT_TRUE(clock->LevelUp && clock->LevelUpBgImage && clock->LevelCloseButton && clock->ContentImage &&
              clock->VipScoreModel && clock->vipScoreText);
  // The level-up window is part of the scene from the start, hidden under the clock's own object,
  // and so are the unlock window and the ready-go image checked below as hidden.
  EXPECT_FALSE(clock->LevelUp->ActiveSelf());
  EXPECT_EQ(clock->LevelUp->Parent(), &clock->Object());
  // Compared with the clock's own constant, so renaming the row in the scene or in the code alone
  // fails here.
  EXPECT_EQ(clock->VipScoreModel->Name(), CountDownToBegain::kVipRowName);
  EXPECT_EQ(clock->VipScoreModel->Parent(), clock->ContentImage.Get());

  ASSERT_TRUE(clock->gamePointUnlockModel && clock->unlockPointImg && clock->unlockTitleText && clock->unlockSureBtn);
  EXPECT_FALSE(clock->gamePointUnlockModel->ActiveSelf());
  EXPECT_EQ(clock->gamePointUnlockModel->Parent(), &clock->Object());
  EXPECT_TRUE(clock->unlockTitleText->richText);

  ASSERT_TRUE(clock->readyGoObj && clock->readyGoObj->Get<engine::Image>());
  EXPECT_FALSE(clock->readyGoObj->ActiveSelf());
  ASSERT_TRUE(clock->readySp && clock->goSp);
  // Catches a scene in which both fields were wired to the same sprite, which the null checks
  // would let through.
  EXPECT_NE(clock->readySp, clock->goSp);

  ASSERT_TRUE(clock->PetNumForLevelUpObj && clock->PetNumLevelText && clock->PetNumCardNumText);
  EXPECT_FALSE(clock->PetNumForLevelUpObj->ActiveSelf());
  EXPECT_EQ(clock->eachBallTime, 5);
  // The same 45 turns up in the bindings test as the clock's remaining wait after a new-round
  // message.
  EXPECT_EQ(clock->waitTime, 45);
  // Nothing in this test sets the value, so it has to come from entering the room.
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtReadyScene);
}

TEST_F(ReadyContent, RewardRowTemplateClipsAndSprites) {
  const size_t before = log.Entries().size();
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(CountDownToBegain::kLevelUpRewardModel);
  ASSERT_TRUE(prefab);
  engine::SceneObject* row = engine::Clone(prefab);
  // Called after the clone, so problems from loading the template and from building the row are
  // both caught.
  ExpectNoProblemsSince(before, "LevelUpRewardModel");
  ASSERT_TRUE(row->FindInChildren("IconImage", true));
  EXPECT_TRUE(row->FindInChildren("IconImage", true)->Get<engine::Image>());
  ASSERT_TRUE(row->FindInChildren("NumText", true));
  EXPECT_TRUE(row->FindInChildren("NumText", true)->Get<engine::Text>());

  // The path is streamed into each check, so a failure names the clip that is missing.
  for (const char* clip : {"Audio/Game/Ready_vioce", "Audio/Game/Go_vioce", "Audio/Hall/LevelUp_effect",
                           "Audio/Hall/Click_effect"})
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;

  // The reward pictures of the sample level table, and level 1's background.
  for (const char* icon : {"4001", "4100"}) EXPECT_TRUE(LuaCallVelk::GetIconImage(icon)) << icon;
  for (const char* item : {"2001_0", "2002_0", "2003_0"}) EXPECT_TRUE(LuaCallVelk::GetItemImage(item)) << item;
  EXPECT_TRUE(LuaCallVelk::GetAssetFromAB("Game/Game1/Game1Res/game1res.respak", "Game1_bg", engine::AssetKind::Sprite,
                                          1, false));
}

TEST_F(ReadyContent, Game1SceneHasACanvasForTheScripts) {
  // The bundle is opened before the scene is loaded by its bare name, and it stays open until the
  // last check on the canvas is done.
  auto bundle = engine::Bundle::Open(persistent / "Game/Game1/Game1Scene/game1scene.respak");
  ASSERT_TRUE(bundle);
  // Noted after the bundle is open, so only lines from loading the scene and its first two frames
  // are judged.
  const size_t before = log.Entries().size();
  ASSERT_TRUE(engine::Scenes::Load("Game1"));
  engine::Runtime::RunFrames(2);
  ExpectNoProblemsSince(before, "Game1");
  EXPECT_EQ(engine::Scenes::CurrentName(), "Game1");
  engine::SceneObject* canvas = engine::SceneObject::FindGlobal("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->Get<engine::Canvas>());
  bundle->Close(false);
}

}  // namespace
