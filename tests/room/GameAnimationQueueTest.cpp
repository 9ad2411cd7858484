// The game scene's step queue: each kind's end state, which kinds stop the queue, the rolling-number
// split, the completion effects, the way back to the hall and replays, all on unscaled time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "room/GameAnimationManager.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

using K = MyAnimationType;
using Step = MyAnimationModel;

// Plays short lists of steps through GameAnimationManager and compares the scene with the expected
// state after a counted number of frames. The manager works through its list in order, and its
// static index names the current step; when the list is finished, the index equals the number of
// steps. A kind that starts nothing leaves the index where it is, and the steps behind it are not
// reached. The fixture supplies a canvas, a sprite bundle for image steps and a small hall scene
// to jump to. Since the index is shared by all queues, the tests read it while one queue is in
// play.
class GameAnimationQueue : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    // The jump step loads "1Main", so a minimal scene of that name has to exist.
    Builtin({}, [](testsupport::BundleBuilder& b) {
      b.AddScene("1Main", nlohmann::json::parse(R"({"scene": "1Main", "roots": [{"name": "Hall"}]})"));
    });
    testsupport::BundleBuilder icons("icons");
    icons.AddSpriteSize("star", 32, 32);
    // The ChangeImage case names this same path and the sprite "star"; the two places must stay in
    // step.
    PlaceBundle(icons, "UI/Icons/icons.respak");
    canvas = MakeCanvas("Canvas");
    // With the scale at 0 a step that ran on scaled time would never advance, and its end state
    // would not be reached.
    engine::Time::SetScale(0);  // every step runs on unscaled time
  }
  void TearDown() override {
    // The scale is set through a static call and is not tied to this fixture, so it is put back
    // before the base class tears down.
    engine::Time::SetScale(1);
    PanelWorld::TearDown();
  }

  // A panel with a text of its own, a "LabelText" and an "IconImage" below it, and a "Frame" whose
  // name ends in neither.
  engine::SceneObject* Panel(const std::string& name) {
    // An offset of zero places the panel at the canvas centre, which the cases below read back as
    // the world position (960, 540).
    auto* panel = MakeRect(name, canvas, {0, 0}, {200, 200});
    panel->Add<engine::Text>()->SetText("start");
    MakeRect("LabelText", panel, {0, 50}, {100, 40})->Add<engine::Text>();
    MakeImage("IconImage", panel, {0, -50}, {40, 40});
    MakeImage("Frame", panel, {0, 0}, {180, 180});
    return panel;
  }
  static float AlphaOf(engine::SceneObject* panel, const char* child) {
    // Going through Graphic lets one helper read texts and images alike. The child has to exist,
    // as nothing here tests for null.
    return panel->Find(child)->Get<engine::Graphic>()->Alpha();
  }

  engine::SceneObject* canvas = nullptr;
};

TEST_F(GameAnimationQueue, EachKindReachesItsEndStateAndOnlyTheKindsThatStartSomethingGoOn) {
  struct Case {
    const char* label;
    std::function<Step::Ptr(engine::SceneObject*)> make;
    bool goesOn;
    // The check gets a plain pointer and a Ref. After a step that destroys its object the pointer
    // dangles, so those cases look at the Ref alone.
    std::function<void(engine::SceneObject*, engine::Ref<engine::SceneObject>)> check;
  };
  // Shared by the Bezier and CallBack cases and cleared before each case runs.
  bool acted = false;
  const engine::Vector3 target{300, 120, 0};
  const Case cases[] = {
      {"Move", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::Move, target, 0.5f); }, true,
       [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->GetTransform().Position(), target); }},
      {"Bezier",
       [&](engine::SceneObject* o) {
         auto s = std::make_shared<Step>(o, K::Bezier, 0.5f);
         s->BezierEnd = target;
         // The action holds a Ref and not the pointer, so it can tell whether the object is still
         // alive at that moment. If the object were destroyed first, `acted` would stay false.
         s->action = [&acted, ref = engine::Ref<engine::SceneObject>(o)] { acted = ref.Get() != nullptr; };
         return s;
       },
       true,
       [&](engine::SceneObject*, engine::Ref<engine::SceneObject> ref) {
         EXPECT_TRUE(acted);  // the action ran while the object still lived
         EXPECT_FALSE(ref);   // then it was destroyed
       }},
      {"BezierScale",
       [&](engine::SceneObject* o) {
         auto s = std::make_shared<Step>(o, K::BezierScale, 2.0f, 0.5f);
         s->BezierEnd = target;
         return s;
       },
       true, [&](engine::SceneObject*, engine::Ref<engine::SceneObject> ref) { EXPECT_FALSE(ref); }},
      {"BezierScaleWait starts nothing", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::BezierScaleWait, 0.5f); },
       false, [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->GetTransform().Position(), (engine::Vector3{960, 540, 0})); }},
      {"Scale", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::Scale, 2.0f, 0.5f); }, true,
       [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2})); }},
      {"Alpha fades by names and stays",
       [&](engine::SceneObject* o) {
         // The constructor takes just the duration here, so the target alpha is set on the step
         // afterwards.
         auto s = std::make_shared<Step>(o, K::Alpha, 0.5f);
         s->alpha = 0.25f;
         return s;
       },
       true,
       [&](engine::SceneObject* o, auto) {
         EXPECT_FLOAT_EQ(AlphaOf(o, "LabelText"), 0.25f);
         EXPECT_FLOAT_EQ(AlphaOf(o, "IconImage"), 0.25f);
         EXPECT_FLOAT_EQ(AlphaOf(o, "Frame"), 1);
         EXPECT_EQ(o->GetTransform().Position(), (engine::Vector3{960, 540, 0}));
       }},
      {"Fade starts nothing", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::Fade, 0.5f); }, false,
       [&](engine::SceneObject* o, auto) { EXPECT_FLOAT_EQ(AlphaOf(o, "LabelText"), 1); }},
      {"MoveAndAlpha with alpha 1 shows first",
       [&](engine::SceneObject* o) {
         // Object and label both start out invisible, so the visible end state can come from
         // nothing but the step.
         o->SetActive(false);
         o->Find("LabelText")->Get<engine::Text>()->SetAlpha(0);
         auto s = std::make_shared<Step>(o, K::MoveAndAlpha, target, 0.5f);
         s->alpha = 1;
         return s;
       },
       true,
       [&](engine::SceneObject* o, auto) {
         EXPECT_TRUE(o->ActiveSelf());
         EXPECT_FLOAT_EQ(AlphaOf(o, "LabelText"), 1);
         EXPECT_EQ(o->GetTransform().Position(), target);
       }},
      {"MoveScaleAlpha",
       [&](engine::SceneObject* o) {
         auto s = std::make_shared<Step>(o, K::MoveScaleAlpha, target, 0.5f);
         s->scale = 0.5f;
         s->alpha = 0.5f;
         return s;
       },
       true,
       [&](engine::SceneObject* o, auto) {
         EXPECT_EQ(o->GetTransform().Position(), target);
         EXPECT_EQ(o->GetTransform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
         EXPECT_FLOAT_EQ(AlphaOf(o, "IconImage"), 0.5f);
       }},
      {"TextChange", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::TextChange, std::string("<b>hi</b>"), 0.5f); },
       true, [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->Get<engine::Text>()->GetText(), "<b>hi</b>"); }},
      {"TextRallChange shows one value",
       [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::TextRallChange, "x", 5, 9, "!", 0.5f); }, true,
       [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->Get<engine::Text>()->GetText(), "x5!"); }},
      {"ShowObj",
       [&](engine::SceneObject* o) {
         o->SetActive(false);
         return std::make_shared<Step>(o, K::ShowObj, 0.5f);
       },
       true, [&](engine::SceneObject* o, auto) { EXPECT_TRUE(o->ActiveSelf()); }},
      {"HiddenObj", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::HiddenObj, 0.5f); }, true,
       [&](engine::SceneObject* o, auto) { EXPECT_FALSE(o->ActiveSelf()); }},
      {"ChangeImage",
       [&](engine::SceneObject* o) {
         // The step works on the icon child, while the check is still handed the whole panel.
         auto s = std::make_shared<Step>(o->Find("IconImage"), K::ChangeImage, 0.5f);
         s->assetPath = "UI/Icons/icons.respak";
         s->assetName = "star";
         return s;
       },
       true,
       [&](engine::SceneObject* o, auto) {
         auto sprite = o->Find("IconImage")->Get<engine::Image>()->GetSprite();
         ASSERT_TRUE(sprite);
         EXPECT_EQ(sprite->name, "star");
       }},
      {"Destroy", [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::Destroy, 0.5f); }, true,
       [&](engine::SceneObject*, engine::Ref<engine::SceneObject> ref) { EXPECT_FALSE(ref); }},
      {"PunchScale comes back",
       [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::PunchScale, engine::Vector3{0.5f, 0.5f, 0}, 0.5f); },
       true, [&](engine::SceneObject* o, auto) { EXPECT_EQ(o->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1})); }},
      {"OneLineAnimationPlay is not played here",
       [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::OneLineAnimationPlay, 0.5f); }, false,
       [&](engine::SceneObject*, auto) {}},
      {"CallBack is not played here",
       [&](engine::SceneObject* o) { return std::make_shared<Step>(o, K::CallBack, std::function<void()>([&] { acted = true; })); },
       false, [&](engine::SceneObject*, auto) { EXPECT_FALSE(acted); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    acted = false;
    engine::SceneObject* panel = Panel("Panel");
    engine::Ref<engine::SceneObject> ref(panel);
    auto* marker = MakeRect("Marker", canvas, {0, 0}, {10, 10});
    marker->SetActive(false);
    auto queue = std::make_shared<GameAnimationManager>();
    // Straight into the list: a rolling number added would be split.
    queue->GameAnimationModelArr.push_back(c.make(panel));
    // The marker is the probe: it starts hidden and this zero-length step shows it, so it becomes
    // visible exactly when the queue gets past the first step.
    queue->AddGameAnimation(std::make_shared<Step>(marker, K::ShowObj, 0.0f));
    queue->StartGameAnimation();
    EXPECT_EQ(GameAnimationManager::index, 0);
    // A frame lasts a thirtieth of a second. After 14 frames 0.47 s have passed, short of the
    // step's 0.5 s; the 3 frames below bring it to 0.57 s, enough for the step and the marker
    // behind it.
    engine::Runtime::RunFrames(14);
    EXPECT_FALSE(marker->ActiveSelf()) << "the next step waits for the first";
    engine::Runtime::RunFrames(3);
    EXPECT_EQ(marker->ActiveSelf(), c.goesOn);
    // Index 2 means both steps are done; 0 means the queue never left the first.
    EXPECT_EQ(GameAnimationManager::index, c.goesOn ? 2 : 0);
    c.check(panel, ref);
    // Some kinds have already destroyed the panel, and then the pointer must not be used again.
    if (ref) engine::Destroy(panel);
    engine::Destroy(marker);
    // One frame lets the destruction take effect before the next case creates objects with the
    // same names.
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(GameAnimationQueue, ARollingNumberBecomesOneStepPerValue) {
  auto* label = MakeRect("ScoreText", canvas, {0, 0}, {100, 40});
  auto* text = label->Add<engine::Text>();
  auto queue = std::make_shared<GameAnimationManager>();
  // An equal pair and a falling pair both add no step at all, rather than one step or a countdown.
  queue->AddGameAnimation(std::make_shared<Step>(label, K::TextRallChange, "Score ", 5, 5, "", 1.0f));
  queue->AddGameAnimation(std::make_shared<Step>(label, K::TextRallChange, "Score ", 7, 3, "", 1.0f));
  EXPECT_TRUE(queue->GameAnimationModelArr.empty());
  // From 3 to 7 there are four new values, 4, 5, 6 and 7, so four steps are added and the 2 s are
  // shared out as 0.5 s each. The start value 3 gets no step of its own.
  queue->AddGameAnimation(std::make_shared<Step>(label, K::TextRallChange, "Score ", 3, 7, " pts", 2.0f));
  ASSERT_EQ(queue->GameAnimationModelArr.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const Step& s = *queue->GameAnimationModelArr[static_cast<size_t>(i)];
    EXPECT_EQ(s.type, K::TextRallChange);
    // The value a step shows is carried in its startValue; endValue keeps the end of the whole
    // range.
    EXPECT_EQ(s.startValue, 4 + i);
    EXPECT_EQ(s.endValue, 7);
    EXPECT_FLOAT_EQ(s.time, 0.5f);
    EXPECT_EQ(s.obj.Get(), label);
    EXPECT_EQ(s.startStr, "Score ");
    EXPECT_EQ(s.endStr, " pts");
  }
  queue->StartGameAnimation();
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    // 15 frames make up 0.5 s, the length of one step, so each reading finds the next value.
    engine::Runtime::RunFrames(15);
    shown.push_back(text->GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Score 4 pts", "Score 5 pts", "Score 6 pts", "Score 7 pts"}));
}

TEST_F(GameAnimationQueue, AlphaZeroHidesAndAStartReplaysTheWholeList) {
  auto* coin = MakeRect("Coin", canvas, {0, 0}, {50, 50});
  auto queue = std::make_shared<GameAnimationManager>();
  auto move = std::make_shared<Step>(coin, K::Move, engine::Vector3{100, 100, 0}, 0.2f);
  // Alpha 0 on a move hides the object on arrival. The move takes 6 frames and the ShowObj step
  // behind it 3, which gives the frame counts below.
  move->alpha = 0;
  queue->AddGameAnimation(move);
  queue->AddGameAnimation(std::make_shared<Step>(coin, K::ShowObj, 0.1f));
  queue->StartGameAnimation();
  engine::Runtime::RunFrames(6);
  EXPECT_FALSE(coin->ActiveSelf()) << "hidden on arrival";
  engine::Runtime::RunFrames(3);
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_EQ(GameAnimationManager::index, 2);
  // The steps stay in the list, so a second start plays them again from the first.
  coin->GetTransform().SetPosition({0, 0, 0});
  queue->StartGameAnimation();
  // The index returns to 0 within the call itself, before any frame has run.
  EXPECT_EQ(GameAnimationManager::index, 0);
  engine::Runtime::RunFrames(6);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(coin->GetTransform().Position(), (engine::Vector3{100, 100, 0}));
  engine::Runtime::RunFrames(3);
  EXPECT_TRUE(coin->ActiveSelf());
  // An empty queue and a position past the end start nothing.
  auto empty = std::make_shared<GameAnimationManager>();
  empty->StartGameAnimation();
  // The list holds positions 0 and 1, so 2 is just past its end and -1 just before its start.
  queue->BegainGameAniWithIndex(2);
  queue->BegainGameAniWithIndex(-1);
  // The count covers all tweens, so it also shows that the finished replay left none running.
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(GameAnimationQueue, JumpSceneInTheMiddleLeavesForTheHallAndDropsTheGamesBundles) {
  // The current game's id decides which bundles the jump drops: those saved under 7 go, those
  // under 8 stay.
  Player::gameId = 7;
  testsupport::BundleBuilder gameBundle("gamebits");
  gameBundle.AddSpriteSize("ball", 8, 8);
  ABManager::SaveGameResABWithLocalPath(7, "Game/Game7/bits.respak", engine::Bundle::OpenBytes(gameBundle.Bytes(), "bits"));
  ABManager::SaveGameResABWithLocalPath(8, "Game/Game8/bits.respak", engine::Bundle::OpenBytes(gameBundle.Bytes(), "bits8"));
  auto* coin = MakeRect("Coin", canvas, {0, 0}, {50, 50});
  coin->SetActive(false);
  auto queue = std::make_shared<GameAnimationManager>();
  queue->AddGameAnimation(std::make_shared<Step>(coin, K::Move, engine::Vector3{10, 10, 0}, 0.1f));
  // A jump needs no object, so null is accepted here, unlike for the Scale step in the next test.
  queue->AddGameAnimation(std::make_shared<Step>(nullptr, K::JumpScene));
  queue->AddGameAnimation(std::make_shared<Step>(coin, K::ShowObj, 0.0f));
  queue->StartGameAnimation();
  // The move takes 3 of the 5 frames; the other two leave room for the scene change.
  engine::Runtime::RunFrames(5);
  // The spacing inside the message is part of the match.
  EXPECT_TRUE(log.Contains("LoadScene  1Main   JumpScene"));
  EXPECT_FALSE(ABManager::gameResDic.count(7));
  EXPECT_TRUE(ABManager::gameResDic.count(8));
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  // The index stays on the jump step, which shows that the ShowObj step behind it was not started.
  EXPECT_EQ(GameAnimationManager::index, 1);
}

TEST_F(GameAnimationQueue, AStepWhoseObjectIsGoneStopsTheQueueWithALine) {
  auto* gone = MakeRect("Gone", canvas, {0, 0}, {50, 50});
  auto* marker = MakeRect("Marker", canvas, {0, 0}, {10, 10});
  marker->SetActive(false);
  auto queue = std::make_shared<GameAnimationManager>();
  queue->AddGameAnimation(std::make_shared<Step>(marker, K::Scale, 1.0f, 0.1f));
  queue->AddGameAnimation(std::make_shared<Step>(gone, K::Scale, 2.0f, 0.1f));
  queue->AddGameAnimation(std::make_shared<Step>(marker, K::ShowObj, 0.0f));
  // The object goes after its step was queued. The step holds a reference that then comes up
  // empty, and the queue notices this when it reaches the step, not when the step is added.
  engine::Destroy(gone);
  engine::Runtime::RunFrames(1);
  queue->StartGameAnimation();
  engine::Runtime::RunFrames(10);
  // The kind is printed as the enum's number, 4 for Scale and 9 for TextChange, so adding a value
  // earlier in the enum changes these messages.
  EXPECT_TRUE(log.Contains("step 1 (kind 4) has no object; the queue stops"));
  EXPECT_FALSE(marker->ActiveSelf());
  // A text step on an object without a text stops the same way.
  auto typing = std::make_shared<GameAnimationManager>();
  typing->AddGameAnimation(std::make_shared<Step>(marker, K::TextChange, std::string("x"), 0.1f));
  typing->StartGameAnimation();
  // No frame runs before this check: a first step that can't be played is reported during the
  // start call.
  EXPECT_TRUE(log.Contains("step 0 (kind 9) has no text; the queue stops"));
}

}  // namespace
}  // namespace bingo
