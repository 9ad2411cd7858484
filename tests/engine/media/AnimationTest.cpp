/*
 * Runs an animation state machine, loaded from JSON in a bundle, frame by frame on one scene
 * object. Parameters set by a test drive the transitions, and clip events call operations by name
 * on components of the same object: "Mark" shows up in the recorder's journal, the others in the
 * receiver's call list. Frames last 1/30 s until a test changes the target rate, so frame counts
 * stand for exact clip times. The tests also cover refused controllers and copying a controller
 * through the component registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/media/AnimationPlayer.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineWorld.h"

namespace {

using engine::AnimationControllerAsset;
using engine::AnimationPlayer;
using engine::Runtime;
using engine::SceneObject;

// Receives animation events with an argument.
class EffectReceiver : public engine::Component {
 public:
  std::vector<std::string> calls;
  void EffectStop(std::string what) { calls.push_back("stop:" + what); }
  void Switchover(int n) { calls.push_back("switch:" + std::to_string(n)); }
  // SetUp calls this for every test, but the registry is one shared instance, so the type is
  // registered only once per process.
  static void Register() {
    static std::once_flag once;
    // The names given here are the ones clip events use. "effectStop" differs in case from its
    // method, so the lookup goes by the registered text and not by the C++ name.
    std::call_once(once, [] {
      engine::ComponentRegistry::Instance()
          .Register<EffectReceiver>("AnimationTestReceiver")
          .Operation("effectStop", &EffectReceiver::EffectStop)
          .Operation("Switchover", &EffectReceiver::Switchover);
    });
  }
};

// Idle and Walk loop, Flash does not. IsIdle turned off leads from Idle to Walk; the way back
// needs IsIdle on and Blend below 0.5. Hit leads to Flash from any state, and Flash returns to
// Idle at its end without a condition. The event of Flash sits exactly on its last moment, 0.2 of
// 0.2 s, which tests that the end of a clip is included.
const char* kController = R"({
  "format": 1,
  "parameters": [{"name": "IsIdle", "type": "bool", "default": true},
                 {"name": "Blend", "type": "float", "default": 0},
                 {"name": "Hit", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 0.5, "loop": true,
     "events": [{"time": 0.2, "operation": "Mark"}, {"time": 0.4, "operation": "effectStop", "argument": "glow"}]},
    {"name": "Walk", "length": 1.0, "loop": true},
    {"name": "Flash", "length": 0.2,
     "events": [{"time": 0.2, "operation": "Switchover", "argument": 3}]}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsIdle", "mode": "ifNot"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "IsIdle", "mode": "if"},
                                                   {"parameter": "Blend", "mode": "less", "threshold": 0.5}]},
    {"from": "any", "to": "Flash", "conditions": [{"parameter": "Hit", "mode": "if"}]},
    {"from": "Flash", "to": "Idle", "atEnd": true}]
})";

class AnimationTest : public testsupport::EngineWorld {
 protected:
  // The base set-up comes first, since the bundle and the scene object are made in the world it
  // prepares. The receiver type is registered before any frame can fire an event at it.
  void SetUp() override {
    EngineWorld::SetUp();
    EffectReceiver::Register();
    auto path = WriteBundle(
        testsupport::BundleBuilder("anims").AddAnimation("Pet", nlohmann::json::parse(kController)), "anims.respak");
    bundle = engine::Bundle::Open(path);
    ASSERT_TRUE(bundle);
    asset = bundle->Load<AnimationControllerAsset>("Pet");
    ASSERT_TRUE(asset);
    holder = MakeRecorder("Pet", "pet");
    receiver = holder->Add<EffectReceiver>();
    player = holder->Add<AnimationPlayer>();
    ASSERT_TRUE(player->SetController(asset));
  }
  int Marks() const {
    int n = 0;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test for
    // "Mark@".
    for (const auto& l : journal.Of("pet"))
      if (l.rfind("Mark@", 0) == 0) ++n;
    return n;
  }
  std::shared_ptr<engine::Bundle> bundle;
  std::shared_ptr<AnimationControllerAsset> asset;
  SceneObject* holder = nullptr;
  EffectReceiver* receiver = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(AnimationTest, SetBoolMovesToTheOtherState) {
  Runtime::RunFrames(1);
  EXPECT_EQ(player->CurrentState(), "Idle");
  EXPECT_EQ(player->Describe(), "animator Idle");
  // Setting a parameter does not switch the state by itself; the transition is taken when the next
  // frame runs.
  player->SetBool("IsIdle", false);
  Runtime::RunFrames(1);
  EXPECT_EQ(player->CurrentState(), "Walk");
  // 0.8 is not below the threshold of 0.5, so turning IsIdle back on is not enough to leave Walk.
  player->SetFloat("Blend", 0.8f);
  player->SetBool("IsIdle", true);
  Runtime::RunFrames(3);
  EXPECT_EQ(player->CurrentState(), "Walk");  // both conditions must hold
  player->SetFloat("Blend", 0.2f);
  Runtime::RunFrames(1);
  EXPECT_EQ(player->CurrentState(), "Idle");
  EXPECT_TRUE(player->GetBool("IsIdle"));
  EXPECT_FLOAT_EQ(player->GetFloat("Blend"), 0.2f);
}

TEST_F(AnimationTest, ClipEventsFireOncePerLoopAtTheirTime) {
  Runtime::RunFrames(5);  // 0.167 s
  EXPECT_EQ(Marks(), 0);
  Runtime::RunFrames(1);  // 0.2 s
  EXPECT_EQ(Marks(), 1);
  EXPECT_TRUE(receiver->calls.empty());
  Runtime::RunFrames(6);  // 0.4 s
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"stop:glow"}));
  // Now 30 frames have run. Mark fell due at 0.2 and 0.7 s, effectStop at 0.4 and 0.9 s, so each
  // has fired twice.
  Runtime::RunFrames(18);  // 1.0 s: two loops of 0.5 s
  EXPECT_EQ(Marks(), 2);
  EXPECT_EQ(receiver->calls.size(), 2u);
  // One long frame over three loops fires each event once per loop.
  engine::Time::SetTargetFrameRate(1);
  // At a rate of 1 this single frame lasts a second and takes the clip from 1.0 to 2.0 s. Mark is
  // due at 1.2 and 1.7, effectStop at 1.4 and 1.9, which raises both counts from two to four.
  Runtime::RunFrames(1);
  EXPECT_EQ(Marks(), 4);
  EXPECT_EQ(receiver->calls.size(), 4u);
}

TEST_F(AnimationTest, TriggerRunsAClipOnceThenReturnsAtItsEnd) {
  Runtime::RunFrames(1);
  player->SetTrigger("Hit");
  Runtime::RunFrames(1);
  EXPECT_EQ(player->CurrentState(), "Flash");
  // A trigger can be read like a bool. Taking the transition clears it, otherwise the "any"
  // transition would start Flash again.
  EXPECT_FALSE(player->GetBool("Hit"));  // consumed
  // Six frames bring Flash to 0.2 s, where its closing event fires. The return to Idle is checked
  // one frame later.
  Runtime::RunFrames(6);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"switch:3"}));
  Runtime::RunFrames(1);
  EXPECT_EQ(player->CurrentState(), "Idle");
  // Unlike a transition, Play changes the state at once, with no frame in between. An unknown name
  // is logged and leaves the current state alone.
  player->Play("Flash");
  EXPECT_EQ(player->CurrentState(), "Flash");
  player->Play("Nowhere");
  EXPECT_TRUE(log.Contains("no state \"Nowhere\""));
  EXPECT_EQ(player->CurrentState(), "Flash");
}

TEST_F(AnimationTest, DisabledPlayerFiresNothing) {
  player->SetEnabled(false);
  // Two seconds would be four loops of Idle if the player were running.
  Runtime::RunFrames(60);
  EXPECT_EQ(Marks(), 0);
  EXPECT_TRUE(receiver->calls.empty());
  player->SetEnabled(true);
  // The clip still needs its full 0.2 s to reach Mark, so the time spent disabled was not added to
  // it.
  Runtime::RunFrames(6);
  EXPECT_EQ(Marks(), 1);
}

TEST_F(AnimationTest, MalformedControllerIsRefusedAndTheOldOneKept) {
  // In order: no states, a repeated state name, a negative length, an event after the end of its
  // clip, a transition to an undeclared state, a condition on an undeclared parameter, an unknown
  // parameter type, states that are not a list, and a root that is not an object. All of them are
  // valid JSON, so it is the player that must refuse them.
  const char* bad[] = {
      R"({"states": []})",
      R"({"states": [{"name": "A"}, {"name": "A"}]})",
      R"({"states": [{"name": "A", "length": -1}]})",
      R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "Mark"}]}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "atEnd": true}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
      R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "colour"}]})",
      R"({"states": "A"})",
      R"([1, 2])",
  };
  for (const char* text : bad) {
    auto broken = std::make_shared<AnimationControllerAsset>();
    broken->name = "Broken";
    broken->data = nlohmann::json::parse(text);
    EXPECT_FALSE(player->SetController(broken)) << text;
    // The check must come before the old controller is replaced, so that a refusal leaves the
    // player with the same asset as before.
    EXPECT_EQ(player->Controller(), asset) << text;
  }
  // Exactly one log entry per refused controller, nine in all.
  EXPECT_EQ(log.Count("animation controller \"Broken\""), static_cast<int>(std::size(bad)));
  Runtime::RunFrames(6);
  EXPECT_EQ(Marks(), 1);  // still the good controller
}

TEST_F(AnimationTest, ControllerCopiedThroughTheRegistryAndUnknownParametersLogged) {
  engine::RegisterAnimationTypes();
  SceneObject* copy = SceneObject::Create("Copy");
  auto* p2 = dynamic_cast<AnimationPlayer*>(copy->AddByName("AnimationPlayer"));
  ASSERT_NE(p2, nullptr);
  auto& reg = engine::ComponentRegistry::Instance();
  auto value = reg.GetField(*player, "controller");
  ASSERT_TRUE(value);
  // The field value carries a reference to the asset, not a copy of its content: both players end
  // up with the same pointer.
  EXPECT_TRUE(reg.SetField(*p2, "controller", *value));
  EXPECT_EQ(p2->Controller(), asset);
  p2->SetBool("Missing", true);
  EXPECT_TRUE(log.Contains("parameter \"Missing\" does not exist"));
  // An event with no receiver on the copy is logged, not fatal.
  Runtime::RunFrames(6);
  // The copy has only a player, so when the clip reaches Mark at 0.2 s no component there can take
  // the call.
  EXPECT_TRUE(log.Contains("\"Mark\" at \"Copy\" has no receiver"));
}

}  // namespace
