// The effect pool, the animation event that stops an effect's animation player, and the light's
// endless turn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/AnimationPlayer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "room/EffectPool.h"
#include "room/EffectStop.h"
#include "room/LightRotation.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

class Effects : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    // The shipped effects with the shipped clip.
    Builtin({"Effect_Light", "Effect_Star"}, [](testsupport::BundleBuilder& b) {
      std::ifstream clip(std::filesystem::path(BINGO_SOURCE_DIR) / "content/resources/animations/StarFlash.controller.json");
      b.AddAnimation("StarFlash", nlohmann::json::parse(clip));
    });
  }
  static std::vector<engine::SceneObject*> Objects(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    std::vector<engine::SceneObject*> out;
    for (const auto& r : list) out.push_back(r.Get());
    return out;
  }
};

// The z angle of the object's rotation, read as the direction of its turned x axis, in 0..360.
double ZAngle(const engine::SceneObject& o) {
  engine::Vector3 x = o.GetTransform().LocalRotation() * engine::Vector3{1, 0, 0};
  double a = std::atan2(x.y, x.x) * 180.0 / 3.14159265358979;
  return a < 0 ? a + 360 : a;
}

TEST_F(Effects, PoolHandsOutTheLastReturnedObjectAndKeepsEachObjectOnce) {
  using Objs = std::vector<engine::SceneObject*>;
  auto* a = engine::SceneObject::Create("a");
  auto* b = engine::SceneObject::Create("b");

  // A new name: the built-in template's own root, handed out and not idle.
  engine::SceneObject* light = EffectPool::PopPool("Effect_Light");
  auto asset = engine::Resources::Load<engine::TemplateAsset>("Effect_Light");
  ASSERT_TRUE(asset);
  EXPECT_EQ(light, asset->Root());
  EXPECT_FALSE(light->InWorld());
  auto& lightPool = *EffectPool::objDict.at("Effect_Light");
  EXPECT_EQ(Objects(lightPool.useList), Objs{light});
  EXPECT_TRUE(lightPool.idleList.empty());

  // Pushing one object twice keeps it once; a pop then takes the most recently pushed one.
  EffectPool::PushPool("Effect_Light", a);
  EffectPool::PushPool("Effect_Light", b);
  EffectPool::PushPool("Effect_Light", a);
  EXPECT_EQ(Objects(lightPool.idleList), (Objs{a, b}));
  EXPECT_EQ(EffectPool::PopPool("Effect_Light"), b);
  EXPECT_EQ(Objects(lightPool.useList), (Objs{light, b}));
  EXPECT_EQ(Objects(lightPool.idleList), Objs{a});
  // Handed back: out of the use list, idle again.
  EffectPool::PushPool("Effect_Light", b);
  EXPECT_EQ(Objects(lightPool.useList), Objs{light});
  EXPECT_EQ(Objects(lightPool.idleList), (Objs{a, b}));

  // A name never popped: its pool starts with the object idle.
  EffectPool::PushPool("Sparkle", a);
  ASSERT_TRUE(EffectPool::objDict.count("Sparkle"));
  EXPECT_EQ(Objects(EffectPool::objDict.at("Sparkle")->idleList), Objs{a});
  EXPECT_TRUE(EffectPool::objDict.at("Sparkle")->useList.empty());
  EXPECT_EQ(EffectPool::PopPool("Sparkle"), a);

  // No such template: nothing handed out, and the line says why.
  EXPECT_EQ(EffectPool::PopPool("NoSuchEffect"), nullptr);
  EXPECT_TRUE(log.Contains("no built-in template \"NoSuchEffect\""));
  EXPECT_TRUE(EffectPool::objDict.at("NoSuchEffect")->useList.empty());

  // The handed-out root outlives the resource store's own hold on its template.
  engine::Resources::Reload();
  asset.reset();
  EXPECT_EQ(lightPool.useList.front().Get(), light);
}

TEST_F(Effects, TheStarsClipEventSwitchesItsAnimationPlayerOff) {
  auto asset = engine::Resources::Load<engine::TemplateAsset>("Effect_Star");
  ASSERT_TRUE(asset);
  engine::SceneObject* star = engine::Clone(asset);
  auto* player = star->Get<engine::AnimationPlayer>();
  ASSERT_TRUE(player && star->Get<EffectStop>());
  player->Play("Flash");
  engine::Runtime::RunFrames(10);
  EXPECT_TRUE(player->Enabled());
  engine::Runtime::RunFrames(10);  // past the clip's end at 0.5 s
  EXPECT_FALSE(player->Enabled());
  EXPECT_EQ(star->Get<EffectStop>()->animator.Get(), player);
  EXPECT_FALSE(log.Contains("has no operation"));
}

TEST_F(Effects, TheLightTurnsOnceEveryTimeSecondsWhateverTheTimeScale) {
  auto asset = engine::Resources::Load<engine::TemplateAsset>("Effect_Light");
  ASSERT_TRUE(asset);
  engine::SceneObject* light = engine::Clone(asset);
  light->GetTransform().SetLocalEulerAngles({0, 0, 30});
  engine::Time::SetScale(0);
  engine::Runtime::RunFrames(1);   // the start makes the turn, which moves from the next frame on
  engine::Runtime::RunFrames(45);  // 1.5 s of unscaled time: 108 degrees of a 5 s turn
  EXPECT_NEAR(ZAngle(*light), 138, 1e-2);
  engine::Runtime::RunFrames(450);  // three more turns, each going on from the last
  EXPECT_NEAR(ZAngle(*light), 138, 1e-2);
  engine::Time::SetScale(1);

  // A light without a positive time does not turn.
  auto* still = engine::SceneObject::Create("Still");
  still->Add<LightRotation>()->time = 0;
  engine::Runtime::RunFor(1);
  EXPECT_NEAR(ZAngle(*still), 0, 1e-6);
  EXPECT_TRUE(log.Contains("LightRotation on Still: time 0"));
}

}  // namespace
}  // namespace bingo
