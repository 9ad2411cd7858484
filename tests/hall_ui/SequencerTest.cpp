// The UI animation sequencer: what each kind of step leaves behind, the completion of each kind in
// queue 1, queue 2 and a nested list, and whole runs (one run per queue, scene jumps, nested lists,
// steps whose object is gone, and the clip events of Animators).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/AnimationPlayer.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;
using T = MyAnimationType;
using M = MyAnimationModel;

// Gives each test a small panel with four children and resources under the names the steps ask
// for. The child names matter: an Alpha step reaches TitleText, IconImage and OkButton but leaves
// Plain and the panel itself alone, so renaming a child changes what the tests prove.
class Sequencer : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    // The numbers here return in the checks: 160 by 120 is the size ShowBoom must give its image,
    // whose template sets no size. In "Clips", Idle loops every 0.5 s with an event at 0.2 s, and
    // End has its event at 0.3 s. The 1.0 s NumberChange clip outlasts the 0.2 s run that checks
    // it.
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .Clip("Audio/Game/RewardAppear_effect", 0.5)
        .Clip("Audio/Game/GetRewards_effect", 0.5)
        .Clip("Audio/Game/NumberChange_effect", 1.0)
        .AddSpriteSize("effect/10003", 160, 120)
        .AddTemplate("effect/10003", nlohmann::json{{"name", "10003"}, {"transform", {{"rect", nlohmann::json::object()}}},
                                                    {"components", {{{"type", "Image"},
                                                                     {"fields", {{"sprite", {{"asset", "effect/10003"},
                                                                                             {"kind", "sprite"}}}}}}}}})
        .AddScene("Ready", nlohmann::json{{"scene", "Ready"}, {"roots", nlohmann::json::array()}})
        .AddAnimation("Clips", nlohmann::json{
            {"format", 1},
            {"parameters", {{{"name", "Blend"}, {"type", "float"}, {"default", 1}}}},
            {"states", {{{"name", "Idle"}, {"length", 0.5}, {"loop", true},
                         {"events", {{{"time", 0.2}, {"operation", "Switchover"}}}}},
                        {{"name", "End"}, {"length", 0.5},
                         {"events", {{{"time", 0.3}, {"operation", "DestroyAnimator"}}}}}}}});
    SetBuiltin(builtin);
    canvas = MakeCanvas("Canvas");
    // Offset (0, 0) on the canvas puts the panel at world position (960, 540). The Shake case and
    // the linear Move test count on that starting point.
    panel = MakeImage("Panel", canvas, {0, 0}, {200, 100});
    panelObj = &panel->Object();
    title = MakeRect("TitleText", panelObj, {0, 30}, {180, 30})->Add<engine::Text>();
    icon = MakeImage("IconImage", panelObj, {-50, 0}, {40, 40});
    ok = MakeImage("OkButton", panelObj, {50, 0}, {60, 30});
    plain = MakeImage("Plain", panelObj, {0, -30}, {20, 20});
    label = MakeRect("Label", canvas, {0, 200}, {300, 40})->Add<engine::Text>();
    // Played() searches the whole log, so sounds from building the world must not be left in it.
    engine::Audio::ClearPlayLog();
  }
  void TearDown() override {
    // Some tests leave the time scale at 0, and a fatal check can end a test early. Resetting here
    // covers both, so the next test does not begin with scaled time standing still.
    engine::Time::SetScale(1);
    HallUiWorld::TearDown();
  }

 public:
  using HallUiWorld::Channel;
  using HallUiWorld::log;

  // Queue 1 holding exactly these steps, started; then the time runs.
  void PlayQueue1(std::vector<M::Ptr> steps, double seconds) {
    // Replaces the whole queue, so a test may call this several times without steps from an
    // earlier call playing again. An earlier run is superseded by the new start.
    AnimationManager::AnimationModelArr = std::move(steps);
    AnimationManager::StartAnimation();
    engine::Runtime::RunFor(seconds);
  }
  bool Played(const std::string& clip) const {
    for (const auto& record : engine::Audio::PlayLog())
      if (record.clip == clip) return true;
    return false;
  }
  // An absent channel or clip gives an empty name, so a check fails with a readable mismatch
  // instead of a null dereference.
  std::string ChannelClip(int index) const {
    auto* source = Channel(index);
    return source && source->clip ? source->clip->name : "";
  }

  // These members are public because the lambdas in kKinds are not members of the fixture and
  // reach them through a Sequencer reference.
  engine::SceneObject* canvas = nullptr;
  engine::Image* panel = nullptr;
  engine::SceneObject* panelObj = nullptr;
  engine::Text* title = nullptr;
  engine::Image* icon = nullptr;
  engine::Image* ok = nullptr;
  engine::Image* plain = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> calls;
};

// One row is one step played alone in queue 1. The step is built by a function because the table
// is filled before any fixture exists, and the function can also set up a starting state, such as
// a hidden panel.
struct KindCase {
  const char* name;
  std::function<M::Ptr(Sequencer&)> step;
  // Seconds to run, longer than the step's own time so that its completion is included: most rows
  // give a 0.3 s step 0.5 s, or a 0.2 s step 0.4 s.
  double run;
  bool scaledTime;  // the tween library's own settings: they stand still at time scale 0
  std::function<void(Sequencer&)> check;
};

class SequencerKind : public Sequencer, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SequencerKind, LeavesItsEndStateOnUnscaledTime) {
  const KindCase& c = GetParam();
  testsupport::BundleBuilder pics("pics");
  pics.AddSpriteSize("star", 30, 20);
  // The ChangeImage rows read this file by its path relative to the persistent folder, so it has
  // to be written before the step plays.
  pics.WriteTo(persistent / "UI/pics.respak");
  // Must equal the id under which the JumpScene row registers its bundle, as that row expects the
  // current game's entry to be gone.
  Player::gameId = 4;
  // At scale 0 a step that ran on scaled time would never reach its end, so passing there proves
  // that it uses unscaled time. Rows marked scaledTime would stand still, so they run at 1.
  engine::Time::SetScale(c.scaledTime ? 1.0f : 0.0f);
  PlayQueue1({c.step(*this)}, c.run);
  engine::Time::SetScale(1);
  c.check(*this);
}

using V = engine::Vector3;

// The checks look at what a step leaves behind, not at how it moves. The TextRallChange row ends
// at its start value 42 and not at 99, because the record goes into the queue directly. The
// rolling numbers appear when AddAnimation splits such a record into several entries.
const std::vector<KindCase> kKinds = {
    {"Move", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::Move, V{100, 50, 0}, 0.3f); }, 0.5, false,
     [](Sequencer& s) { EXPECT_EQ(s.panelObj->GetTransform().Position(), (V{100, 50, 0})); }},
    {"Scale", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::Scale, 2.0f, 0.3f); }, 0.5, false,
     [](Sequencer& s) { EXPECT_EQ(s.panelObj->GetTransform().LocalScale(), (V{2, 2, 2})); }},
    {"AlphaByNames", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::Alpha, 0.25f, 0.3f, true); }, 0.5,
     false,
     [](Sequencer& s) {
       EXPECT_FLOAT_EQ(s.title->Alpha(), 0.25f);
       EXPECT_FLOAT_EQ(s.icon->Alpha(), 0.25f);
       EXPECT_FLOAT_EQ(s.ok->Alpha(), 0.25f);
       // Plain and the panel keep full alpha, which shows that this kind selects by name. The Fade
       // row below covers the kind that reaches them too.
       EXPECT_FLOAT_EQ(s.plain->Alpha(), 1);
       EXPECT_FLOAT_EQ(s.panel->Alpha(), 1);
     }},
    {"AlphaOneShowsItsObjectFirst",
     [](Sequencer& s) {
       // Both the object and its text start invisible. The row passes only if the step activates
       // the panel and also raises the text's alpha from 0 to 1.
       s.panelObj->SetActive(false);
       s.title->SetAlpha(0);
       return std::make_shared<M>(s.panelObj, T::Alpha, 1.0f, 0.3f, true);
     },
     0.5, false,
     [](Sequencer& s) {
       EXPECT_TRUE(s.panelObj->ActiveSelf());
       EXPECT_FLOAT_EQ(s.title->Alpha(), 1);
     }},
    {"FadeEveryGraphic", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::Fade, 0.5f, 0.3f, true); }, 0.5,
     true,
     [](Sequencer& s) {
       // Includes the panel's own image and Plain, the two graphics that an Alpha step leaves
       // alone.
       for (engine::Graphic* g : std::vector<engine::Graphic*>{s.panel, s.title, s.icon, s.ok, s.plain})
         EXPECT_FLOAT_EQ(g->Alpha(), 0.5f) << g->Object().Name();
     }},
    {"MoveAndAlphaToZeroHides",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::MoveAndAlpha, V{10, 20, 0}, 0.0f, 0.3f); }, 0.5, false,
     [](Sequencer& s) {
       EXPECT_EQ(s.panelObj->GetTransform().Position(), (V{10, 20, 0}));
       EXPECT_FLOAT_EQ(s.icon->Alpha(), 0);
       // An end alpha of 0 also deactivates the object, after position and alpha have taken their
       // end values.
       EXPECT_FALSE(s.panelObj->ActiveSelf());
     }},
    {"MoveScaleAlpha",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::MoveScaleAlpha, V{10, 20, 0}, 3.0f, 0.5f, 0.3f); },
     0.5, false,
     [](Sequencer& s) {
       // The three numbers after the target are scale 3, alpha 0.5 and time 0.3. As the alpha does
       // not end at 0, the object must stay active.
       EXPECT_EQ(s.panelObj->GetTransform().Position(), (V{10, 20, 0}));
       EXPECT_EQ(s.panelObj->GetTransform().LocalScale(), (V{3, 3, 3}));
       EXPECT_FLOAT_EQ(s.ok->Alpha(), 0.5f);
       EXPECT_TRUE(s.panelObj->ActiveSelf());
     }},
    {"TextChange",
     [](Sequencer& s) { return std::make_shared<M>(&s.label->Object(), T::TextChange, std::string("Hi <b>you</b>"), 0.3f); },
     0.5, false, [](Sequencer& s) { EXPECT_EQ(s.label->GetText(), "Hi <b>you</b>"); }},
    {"TextRallChangeShowsItsStartValue",
     [](Sequencer& s) { return std::make_shared<M>(&s.label->Object(), T::TextRallChange, "x", 42, 99, "!", 0.1f); }, 0.3,
     false, [](Sequencer& s) { EXPECT_EQ(s.label->GetText(), "x42!"); }},
    {"ShowObj",
     [](Sequencer& s) {
       s.panelObj->SetActive(false);
       return std::make_shared<M>(s.panelObj, T::ShowObj, 0.2f);
     },
     0.4, false, [](Sequencer& s) { EXPECT_TRUE(s.panelObj->ActiveSelf()); }},
    {"HiddenObj", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::HiddenObj, 0.2f); }, 0.4, false,
     [](Sequencer& s) { EXPECT_FALSE(s.panelObj->ActiveSelf()); }},
    {"ChangeImageWithItsNativeSize",
     [](Sequencer& s) {
       // The last argument asks for the sprite's native size, so the icon goes from 40 by 40 to
       // the 30 by 20 of "star".
       return std::make_shared<M>(&s.icon->Object(), T::ChangeImage, std::string("UI/pics.respak"), std::string("star"),
                                  0.2f, true);
     },
     0.4, false,
     [](Sequencer& s) {
       ASSERT_TRUE(s.icon->GetSprite());
       EXPECT_EQ(s.icon->GetSprite()->name, "star");
       EXPECT_EQ(s.icon->Object().GetTransform().SizeDelta(), (engine::Vector2{30, 20}));
     }},
    {"ChangeImageWithoutTheSpriteLeavesTheImage",
     [](Sequencer& s) {
       return std::make_shared<M>(&s.icon->Object(), T::ChangeImage, std::string("UI/pics.respak"), std::string("none"),
                                  0.2f, true);
     },
     0.4, false,
     [](Sequencer& s) {
       // The bundle opens but holds no sprite called "none". The icon must keep its 40 by 40
       // although native size was requested, since there is no sprite to take a size from.
       EXPECT_FALSE(s.icon->GetSprite());
       EXPECT_EQ(s.icon->Object().GetTransform().SizeDelta(), (engine::Vector2{40, 40}));
     }},
    {"Destroy", [](Sequencer& s) { return std::make_shared<M>(&s.plain->Object(), T::Destroy, 0.2f); }, 0.4, false,
     [](Sequencer& s) { EXPECT_EQ(s.panelObj->FindChild("Plain"), nullptr); }},
    {"JumpScene",
     [](Sequencer&) {
       // Registers a loaded bundle for game 4, so that the check can tell a removed entry from one
       // that was never there.
       auto bundle = engine::Bundle::OpenBytes(testsupport::BundleBuilder("g4").AddText("n", "n").Bytes(), "g4");
       ABManager::SaveGameResABWithLocalPath(4, "Game/Game4/g4.respak", bundle);
       return std::make_shared<M>(nullptr, T::JumpScene);
     },
     0.1, false,
     [](Sequencer& s) {
       EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
       EXPECT_TRUE(ABManager::gameResDic.find(4) == ABManager::gameResDic.end());
       EXPECT_TRUE(s.log.Contains("LoadScene  Ready   JumpScene"));
     }},
    {"PunchScaleReturns",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::PunchScale, V{0.2f, 0.2f, 0}, 0.3f); }, 0.5, false,
     [](Sequencer& s) { EXPECT_EQ(s.panelObj->GetTransform().LocalScale(), (V{1, 1, 1})); }},
    {"ShakeReturns", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::Shake, V{20, 20, 0}, 0.3f); }, 0.5,
     false, [](Sequencer& s) { EXPECT_EQ(s.panelObj->GetTransform().Position(), (V{960, 540, 0})); }},
    {"ViewPushOutWithHelperPopsIn",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::ViewPushOutWithHelper); }, 1.0, true,
     [](Sequencer& s) { EXPECT_EQ(s.panelObj->GetTransform().LocalScale(), (V{1, 1, 1})); }},
    {"ShowBoom", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::ShowBoom, 0.2f); }, 0.4, false,
     [](Sequencer& s) {
       // The effect is a clone placed under the step's object, so it is looked up by the "(Clone)"
       // name that instantiating gives it.
       auto* boom = s.panelObj->FindChild("10003(Clone)");
       ASSERT_TRUE(boom);
       EXPECT_EQ(boom->GetTransform().SizeDelta(), (engine::Vector2{160, 120}));
       EXPECT_TRUE(s.log.Contains("ShowBoom"));
     }},
    {"PlayAudioRewardAppear",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::PlayAudioRewardAppear, 0.2f); }, 0.4, false,
     [](Sequencer& s) {
       EXPECT_EQ(s.ChannelClip(1), "Audio/Game/RewardAppear_effect");
       EXPECT_FALSE(s.Channel(1)->loop);
       EXPECT_TRUE(s.log.Contains("wait :0.2"));
     }},
    {"PlayAudioNumberChangeBegain",
     [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::PlayAudioNumberChangeBegain, 0.0f); }, 0.2, false,
     [](Sequencer& s) {
       // The step's time is 0, yet the clip must still loop on channel 3 after 0.2 s. Completing
       // the step does not stop the sound; that is left to PlayAudioNumberChangeEnd.
       EXPECT_EQ(s.ChannelClip(3), "Audio/Game/NumberChange_effect");
       EXPECT_TRUE(s.Channel(3)->loop);
       EXPECT_TRUE(s.Channel(3)->IsPlaying());
     }},
    {"PlayAudioNumberChangeEnd",
     [](Sequencer& s) {
       // Puts channel 3 into the state that PlayAudioNumberChangeBegain leaves, because each row
       // runs alone in a new world.
       s.Channel(3)->clip = engine::Resources::Load<engine::AudioClip>("Audio/Game/NumberChange_effect");
       s.Channel(3)->loop = true;
       s.Channel(3)->Play();
       return std::make_shared<M>(s.panelObj, T::PlayAudioNumberChangeEnd, 0.0f);
     },
     0.2, false, [](Sequencer& s) { EXPECT_FALSE(s.Channel(3)->IsPlaying()); }},
    {"PlayAudioGetReward", [](Sequencer& s) { return std::make_shared<M>(s.panelObj, T::PlayAudioGetReward, 0.2f); },
     0.4, false, [](Sequencer& s) { EXPECT_EQ(s.ChannelClip(1), "Audio/Game/GetRewards_effect"); }},
    {"WaitWithoutAnObject", [](Sequencer&) { return std::make_shared<M>(nullptr, T::Wait, 0.25f); }, 0.4, false,
     [](Sequencer& s) {
       // The first message marks the start of the wait and the second its end, so the pair shows
       // that a step without an object still runs its full course.
       EXPECT_TRUE(s.log.Contains("wait :0.25"));
       EXPECT_TRUE(s.log.Contains("Wait  结束:0.25"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SequencerKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequencer, MoveIsLinearAndPlaysAtTimeScaleZero) {
  engine::Time::SetScale(0);
  PlayQueue1({std::make_shared<M>(panelObj, T::Move, V{1260, 540, 0}, 1.0f)}, 0.5);
  // The panel starts at x = 960 and travels 300 to 1260, so half the time gives 960 + 150 = 1110.
  EXPECT_NEAR(panelObj->GetTransform().Position().x, 1110, 0.01);  // halfway in half the time
  engine::Runtime::RunFor(0.3);
  // After 0.8 s the value is 960 + 240 = 1200. This second sample is needed because a symmetric
  // easing would also pass the midpoint at half time.
  EXPECT_NEAR(panelObj->GetTransform().Position().x, 1200, 0.01);
}

// ---- Completion by list ------------------------------------------------------------------------

enum class Where { Queue1, Queue2, Nested };

// What a step does on completion depends on the list that played it as well as on its kind, so
// each kind appears once for every list. The three flags say whether the reward sound was played,
// the step's action called and its object destroyed.
struct CompletionCase {
  const char* name;
  T kind;
  Where where;
  bool sound;
  bool action;
  bool destroyed;
};

class SequencerCompletion : public Sequencer, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(SequencerCompletion, RunsTheEntryOfItsList) {
  const CompletionCase& c = GetParam();
  bool acted = false;
  auto* coin = MakeImage("Coin", canvas, {0, 0}, {40, 40});
  engine::SceneObject* o = &coin->Object();
  std::function<void()> act = [&] { acted = true; };
  M::Ptr step;
  // The constructors differ by kind. The one used for Shake takes no action, so it is assigned
  // afterwards. Wait gets none, which is why its rows expect no action in any list.
  switch (c.kind) {
    case T::Bezier: step = std::make_shared<M>(o, c.kind, V{}, V{100, 0, 0}, 0.2f, act); break;
    case T::BezierScale:
    case T::BezierScaleWait: step = std::make_shared<M>(o, c.kind, V{}, V{100, 0, 0}, 2.0f, 0.2f, act); break;
    case T::Shake: step = std::make_shared<M>(o, c.kind, V{5, 5, 0}, 0.2f); step->action = act; break;
    case T::Wait: step = std::make_shared<M>(o, c.kind, 0.2f); break;
    default: step = std::make_shared<M>(o, c.kind, act); break;
  }
  auto list = std::make_shared<M::List>(M::List{step});
  if (c.where == Where::Queue1) {
    // Copies the shared pointers and not the steps, so the queue plays the very record built
    // above.
    AnimationManager::AnimationModelArr = *list;
    AnimationManager::StartAnimation();
  } else if (c.where == Where::Queue2) {
    AnimationManager::AnimationModelArr2 = *list;
    AnimationManager::StartAnimation2();
  } else {
    // Starts the nested player directly, without an outer list, so nothing seen here can come from
    // queue 1.
    AnimationManager::BeginAnimationWithArrAndIndex(list, 0);
  }
  engine::Runtime::RunFor(0.4);
  EXPECT_EQ(Played("Audio/Game/GetRewards_effect"), c.sound);
  EXPECT_EQ(acted, c.action);
  // Looks the coin up by name under the canvas, because its pointer must not be used once the step
  // has destroyed it.
  EXPECT_EQ(canvas->FindChild("Coin") == nullptr, c.destroyed);
  if (c.kind == T::Wait) {
    // Only queue 1 logs the end of a wait; the same step in queue 2 or a nested list ends
    // silently.
    EXPECT_EQ(log.Contains("Wait  结束:0.2"), c.where == Where::Queue1);
  }
  if (c.kind == T::BezierScale && !c.destroyed) {
    EXPECT_EQ(o->GetTransform().LocalScale(), (V{2, 2, 2}));
  }
}

// Three patterns run through the table. Queue 1 calls the action of every kind that carries one,
// queue 2 calls none, and a nested list calls only Bezier's. The three Bezier kinds play the sound
// in every list. Bezier and BezierScale destroy their object everywhere, while BezierScaleWait
// does so only when nested.
INSTANTIATE_TEST_SUITE_P(
    Lists, SequencerCompletion,
    ::testing::Values(CompletionCase{"BezierQueue1", T::Bezier, Where::Queue1, true, true, true},
                      CompletionCase{"BezierQueue2", T::Bezier, Where::Queue2, true, false, true},
                      CompletionCase{"BezierNested", T::Bezier, Where::Nested, true, true, true},
                      CompletionCase{"BezierScaleQueue1", T::BezierScale, Where::Queue1, true, true, true},
                      CompletionCase{"BezierScaleQueue2", T::BezierScale, Where::Queue2, true, false, true},
                      CompletionCase{"BezierScaleNested", T::BezierScale, Where::Nested, true, false, true},
                      CompletionCase{"BezierScaleWaitQueue1", T::BezierScaleWait, Where::Queue1, true, true, false},
                      CompletionCase{"BezierScaleWaitQueue2", T::BezierScaleWait, Where::Queue2, true, false, false},
                      CompletionCase{"BezierScaleWaitNested", T::BezierScaleWait, Where::Nested, true, false, true},
                      CompletionCase{"WaitQueue1", T::Wait, Where::Queue1, false, false, false},
                      CompletionCase{"WaitQueue2", T::Wait, Where::Queue2, false, false, false},
                      CompletionCase{"WaitNested", T::Wait, Where::Nested, false, false, false},
                      CompletionCase{"ShakeQueue1", T::Shake, Where::Queue1, false, true, false},
                      CompletionCase{"ShakeQueue2", T::Shake, Where::Queue2, false, false, false},
                      CompletionCase{"ShakeNested", T::Shake, Where::Nested, false, false, false},
                      CompletionCase{"CallBackQueue1", T::CallBack, Where::Queue1, false, true, false},
                      CompletionCase{"CallBackQueue2", T::CallBack, Where::Queue2, false, false, false},
                      CompletionCase{"CallBackNested", T::CallBack, Where::Nested, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The constructors leave alpha at -1, which does not hide. Setting it to 0 hides the object when
// the step completes, after its normal end state: the panel still reaches 1.5, and even a Wait
// hides its label.
TEST_F(Sequencer, AStepWithAlphaZeroHidesItsObjectWhateverItsKind) {
  auto scale = std::make_shared<M>(panelObj, T::Scale, 1.5f, 0.1f);
  scale->alpha = 0;
  auto wait = std::make_shared<M>(&label->Object(), T::Wait, 0.1f);
  wait->alpha = 0;
  PlayQueue1({scale, wait}, 0.5);
  EXPECT_FALSE(panelObj->ActiveSelf());
  EXPECT_FALSE(label->Object().ActiveSelf());
  EXPECT_EQ(panelObj->GetTransform().LocalScale(), (V{1.5f, 1.5f, 1.5f}));
}

// ---- Runs ------------------------------------------------------------------------------------------

TEST_F(Sequencer, PunchShrinkHideRestoreThenTheOtherPanelPopsIn) {
  auto* other = MakeImage("Other", canvas, {300, 0}, {100, 100});
  engine::SceneObject* second = &other->Object();
  second->SetActive(false);
  // The first five steps take about 0.05 + 0.1 s, so the pop-in starts near 0.15 s. The stop at
  // 0.5 s is meant to land in the middle of it; changing these times may push the sample past its
  // end.
  PlayQueue1({std::make_shared<M>(panelObj, T::PunchScale, V{0.1f, 0.1f, 0.1f}, 0.05f),
              std::make_shared<M>(panelObj, T::Scale, 0.0f, 0.1f), std::make_shared<M>(panelObj, T::HiddenObj, 0.0f),
              std::make_shared<M>(panelObj, T::Scale, 1.0f, 0.0f), std::make_shared<M>(second, T::ShowObj, 0.0f),
              std::make_shared<M>(second, T::ViewPushOutWithHelper)},
             0.5);
  // Scaling back to 1 must not bring the panel into view: only its scale is restored, ready for
  // the next time it is shown.
  EXPECT_FALSE(panelObj->ActiveSelf());
  EXPECT_EQ(panelObj->GetTransform().LocalScale(), (V{1, 1, 1}));  // back while hidden
  EXPECT_TRUE(second->ActiveSelf());
  float popping = second->GetTransform().LocalScale().x;
  EXPECT_NE(popping, 1.0f) << "the pop-in runs";
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(second->GetTransform().LocalScale(), (V{1, 1, 1}));
}

TEST_F(Sequencer, AJumpSceneEndsTheRun) {
  // The callback in front proves that the run did start. The one behind the jump must stay silent
  // for the whole second.
  PlayQueue1({std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("before"); })),
              std::make_shared<M>(nullptr, T::JumpScene),
              std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("after"); }))},
             1.0);
  EXPECT_EQ(calls, std::vector<std::string>{"before"});
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
}

TEST_F(Sequencer, ANestedListOfTimeZeroLetsTheOuterListGoOn) {
  // The nested list needs a full second before it writes its text. With an outer time of 0 the
  // outer callback has to come first, and the nested list must carry on after queue 1 is finished.
  auto nested = std::make_shared<M::List>(
      M::List{std::make_shared<M>(nullptr, T::Wait, 1.0f),
              std::make_shared<M>(&label->Object(), T::TextChange, std::string("nested"), 0.0f)});
  PlayQueue1({std::make_shared<M>(T::OneLineAnimationPlay, nested, 0.0f),
              std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("outer"); }))},
             0.3);
  EXPECT_EQ(calls, std::vector<std::string>{"outer"});
  EXPECT_EQ(label->GetText(), "");
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(label->GetText(), "nested");
}

TEST_F(Sequencer, ASecondStartSupersedesTheRunningOne) {
  auto mark = [&](const char* name) {
    return std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([this, name] { calls.push_back(name); }));
  };
  // Stops at 0.15 s, in the middle of the 0.3 s wait, so "a" has run and "b" has not.
  PlayQueue1({mark("a"), std::make_shared<M>(nullptr, T::Wait, 0.3f), mark("b")}, 0.15);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  AnimationManager::StartAnimation();  // while the first run waits
  engine::Runtime::RunFor(1.0);
  // The restart plays the same queue from the beginning, which gives the second "a". Had the first
  // run gone on after its wait, "b" would appear twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"})) << "b plays once: the first run stops at its wait";

  calls.clear();
  AnimationManager::AnimationModelArr2 = {mark("c"), std::make_shared<M>(nullptr, T::Wait, 0.3f),
                                          std::make_shared<M>(&label->Object(), T::TextChange, std::string("d"), 0.0f)};
  AnimationManager::StartAnimation2();
  engine::Runtime::RunFor(0.15);
  EXPECT_EQ(AnimationManager::index2, 1);
  // Leaves the wait at position 1 and starts at position 2, the text step. The index then stays at
  // 2, the last step played, and does not move past the end.
  AnimationManager::BegainWithIndex2(2);
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(label->GetText(), "d");
  EXPECT_EQ(AnimationManager::index2, 2);
  EXPECT_TRUE(calls.empty()) << "queue 2 runs no action of a CallBack";
}

TEST_F(Sequencer, StepsWhoseObjectIsGoneOnlyWait) {
  auto* coin = MakeImage("Coin", canvas, {0, 0}, {40, 40});
  engine::SceneObject* o = &coin->Object();
  // Both records are built while the coin is alive, and the first step destroys it. The Move then
  // has nothing to move but still takes its 0.3 s: no callback at 0.2 s, and one by 0.6 s.
  PlayQueue1({std::make_shared<M>(o, T::Destroy, 0.0f), std::make_shared<M>(o, T::Move, V{5, 5, 0}, 0.3f),
              std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("went on"); }))},
             0.2);
  EXPECT_TRUE(calls.empty()) << "the Move step still waits its time";
  engine::Runtime::RunFor(0.4);
  EXPECT_EQ(calls, std::vector<std::string>{"went on"});
  EXPECT_TRUE(log.Contains("the Move step at position 1 of queue 1 has no live object"));

  // An object destroyed while its step plays.
  calls.clear();
  auto* ball = MakeImage("Ball", canvas, {0, 0}, {40, 40});
  PlayQueue1({std::make_shared<M>(&ball->Object(), T::Move, V{5, 5, 0}, 1.0f),
              std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("after"); }))},
             0.3);
  // Unlike a step whose object was gone from the start, this one does not wait out its time. The
  // ball goes at 0.3 s of a 1.0 s Move, and the callback has already run by 0.5 s.
  engine::Destroy(&ball->Object());
  engine::Runtime::RunFor(0.2);
  EXPECT_EQ(calls, std::vector<std::string>{"after"});

  // A null step of a script is skipped.
  calls.clear();
  PlayQueue1({nullptr, std::make_shared<M>(nullptr, T::CallBack, std::function<void()>([&] { calls.push_back("next"); }))},
             0.2);
  // A null entry costs no time and does not end the run, but it is logged with its position.
  EXPECT_EQ(calls, std::vector<std::string>{"next"});
  EXPECT_TRUE(log.Contains("no step at position 0 of queue 1"));
}

TEST_F(Sequencer, EmptyQueueShowsTheToastAndWaitObjIsTheCanvas) {
  auto* top = MakeTopUI();
  AnimationManager::StartAnimation();
  EXPECT_EQ(top->error_text->GetText(), "AnimationModelArr.Count = 0  AAAAAAAAAAAAAAAAA");
  EXPECT_EQ(AnimationManager::waitObj.Get(), canvas);
  AnimationManager::StartAnimation2();  // empty: nothing
  // Unlike queue 1, an empty queue 2 shows no message, and its index stays at 0.
  EXPECT_EQ(AnimationManager::index2, 0);
}

TEST_F(Sequencer, FadeCloseMenuAndTestPoint) {
  auto step = std::make_shared<M>(panelObj, T::Fade, 0.0f, 0.5f, true);
  // Plays the step directly on the panel without any queue. The 0.6 s run covers its 0.5 s, and
  // all five graphics must end at alpha 0.
  AnimationManager::FadeCloseMenu(panelObj, step);
  engine::Runtime::RunFor(0.6);
  for (engine::Graphic* g : std::vector<engine::Graphic*>{panel, title, icon, ok, plain}) EXPECT_FLOAT_EQ(g->Alpha(), 0);

  AnimationManager::TestToCreatePoint({100, 200, 0}, engine::Color{1, 0, 0, 1});
  // The marker is created under the canvas with a fixed name and size; the caller chooses only its
  // world position and colour.
  auto* point = canvas->FindChild("Point");
  ASSERT_TRUE(point);
  EXPECT_EQ(point->GetTransform().Position(), (V{100, 200, 0}));
  EXPECT_EQ(point->GetTransform().SizeDelta(), (engine::Vector2{10, 10}));
  EXPECT_EQ(point->Get<engine::Image>()->GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(Sequencer, ClipEventsReachAnimators) {
  auto controller = engine::Resources::Load<engine::AnimationControllerAsset>("Clips");
  ASSERT_TRUE(controller);
  auto* switching = engine::SceneObject::Create("Switching");
  auto* player = switching->Add<engine::AnimationPlayer>();
  player->SetController(controller);
  // Added after the player, because the component has already picked up the player on its own
  // object by the time Add returns.
  auto* animators = switching->Add<Animators>();
  EXPECT_EQ(animators->animator.Get(), player);
  EXPECT_FLOAT_EQ(player->GetFloat("Blend"), 1);
  // Idle plays without being asked for. Its event fires at 0.2 s and, with a 0.5 s loop, again at
  // 0.7 s, so 0.3 s contains exactly one switch of Blend from 1 to 0.
  engine::Runtime::RunFor(0.3);
  EXPECT_FLOAT_EQ(player->GetFloat("Blend"), 0);

  auto* ending = engine::SceneObject::Create("Ending");
  auto* endPlayer = ending->Add<engine::AnimationPlayer>();
  endPlayer->SetController(controller);
  // End has to be started by name, since the controller begins in Idle. Its event at 0.3 s falls
  // within the 0.5 s run.
  endPlayer->Play("End");
  ending->Add<Animators>();
  engine::Runtime::RunFor(0.5);
  // The event removes the whole object and not just the component, so the check searches by name
  // instead of using the old pointer.
  EXPECT_EQ(engine::SceneObject::FindGlobal("Ending"), nullptr);
}

}  // namespace
