// The guide mask: the hole's centre and its closing radius over the target, and the taps it lets
// through to the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/Guide.h"
#include "hall_ui/GuideCanvasControl.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;

// Builds a main canvas and, above it, a guide canvas whose full-screen mask carries the hole and
// the tap filter. The main canvas must be called "Canvas", as the guide looks it up by that name.
// Tests set a target, show the mask, and read the hole back from its material.
class GuideLayer : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    main = MakeCanvas("Canvas");
    auto* guideCanvas = MakeCanvas("GuideCanvas");
    // The higher order puts the mask in front of the main canvas, so a tap meets it first.
    guideCanvas->Get<engine::Canvas>()->sortingOrder = 20;
    mask = MakeImage("blackBg", guideCanvas, {0, 0}, {1920, 1080});
    // Hidden before the guide is added, so that the hole is first set up when a test shows the
    // mask.
    mask->Object().SetActive(false);
    guide = mask->Object().Add<Guide>();
    mask->Object().Add<MyPassEvent>();
    control = guideCanvas->Add<GuideCanvasControl>();
    control->blackBg = &mask->Object();
  }

  // The target goes in before the mask is shown, because the hole is placed at the moment of
  // showing.
  void Show(engine::SceneObject* target) {
    control->SetTarget(target);
    mask->Object().SetActive(true);
  }
  void Hide() { mask->Object().SetActive(false); }
  float Radius() const { return mask->GetMaterialFloat("_Silder"); }
  engine::Vector4 Centre() const { return mask->GetMaterialVector("_Center"); }

  engine::SceneObject* main = nullptr;
  engine::Image* mask = nullptr;
  Guide* guide = nullptr;
  GuideCanvasControl* control = nullptr;
};

// The smoothing step as the layer's rule gives it.
float Smooth(float current, float target, float& velocity, float dt) {
  // A critically damped spring with a smoothing time of 0.3 s. For a frame of 1/30 s, x is about
  // 0.222 and k about 0.801, close to the exact decay exp(-x).
  const float omega = 2.0f / 0.3f;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = current - target;
  const float t = (velocity + omega * c) * dt;
  // The velocity is carried from frame to frame, so the caller must pass the same variable each
  // time, starting at 0.
  velocity = (velocity - omega * t) * k;
  return target + (c + t) * k;
}

TEST_F(GuideLayer, HoleCentresOnTheTargetAndClosesFromTheFarthestCorner) {
  auto* button = MakeButton("LevelBtn", main, {300, 200}, {100, 60});
  Show(&button->Object());

  const float widScale = 1920.0f / 1280.0f;
  // Half the target's diagonal, scaled by the width: hypot(100, 60) is 116.6, half of that 58.3,
  // and times 1.5 gives about 87.5. Despite its name, the value is the radius the hole ends with.
  const float diameter = std::hypot(100.0f, 60.0f) * 0.5f * widScale;
  EXPECT_NEAR(guide->diameter, diameter, 1e-3);
  EXPECT_FLOAT_EQ(guide->widScale, widScale);
  EXPECT_EQ(Centre(), (engine::Vector4{300, 200, 0, 0}));
  // Seen from the target at (300, 200), the farthest corner is (-960, -540), which is 1260 and 740
  // away, or about 1461. Starting there, the hole uncovers the whole screen.
  const float farthest = std::hypot(960.0f + 300.0f, 540.0f + 200.0f);
  EXPECT_NEAR(Radius(), farthest, 1e-2);

  float expected = Radius();
  float velocity = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine::Runtime::RunFrames(1);
    // The expected radius is advanced alongside the guide, so every single frame is compared and
    // not just the end.
    expected = Smooth(expected, diameter, velocity, 1.0f / 30);
    ASSERT_NEAR(Radius(), expected, expected * 1e-4) << "frame " << frame;
    ASSERT_GE(Radius(), diameter) << "never past the final radius";
  }
  engine::Runtime::RunFor(5);
  EXPECT_NEAR(Radius(), diameter, 0.01);
}

TEST_F(GuideLayer, TheRadiusIsKeptAndATargetChangeWaitsForTheNextShowing) {
  auto* small = MakeButton("Small", main, {300, 200}, {100, 60});
  auto* large = MakeButton("Large", main, {-400, -100}, {400, 300});
  Show(&small->Object());
  const float first = guide->diameter;
  engine::Runtime::RunFor(3);

  control->SetTarget(&large->Object());  // while the mask shows
  EXPECT_EQ(control->GetTarget(), &large->Object());
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Centre(), (engine::Vector4{300, 200, 0, 0}));

  Hide();
  // The mask is shown without setting a target again, so the new centre must come from the change
  // made while it was up.
  mask->Object().SetActive(true);
  EXPECT_EQ(Centre(), (engine::Vector4{-400, -100, 0, 0}));
  // Computed afresh, the larger target would give hypot(400, 300) / 2 * 1.5 = 375; the value of
  // about 87.5 from the first showing is kept instead.
  EXPECT_FLOAT_EQ(guide->diameter, first) << "the first radius stays";
  EXPECT_GT(Radius(), first) << "the hole starts wide again";

  control->SetTarget(nullptr);
  // A null target is ignored and the previous one stays.
  EXPECT_EQ(control->GetTarget(), &large->Object());
}

TEST_F(GuideLayer, WithoutATargetOrCanvasTheMaterialStays) {
  mask->Object().SetActive(true);
  EXPECT_TRUE(log.Contains("Guide: no live target"));
  EXPECT_EQ(Radius(), 0);
  Hide();
  auto* button = MakeButton("Btn", main, {0, 0}, {50, 50});
  // Renaming the main canvas is enough to make the guide's lookup by name fail.
  main->SetName("Other");
  Show(&button->Object());
  EXPECT_TRUE(log.Contains("Guide: no \"Canvas\""));
  EXPECT_EQ(Radius(), 0);
}

TEST_F(GuideLayer, ALayerWithoutTheHoleComponentStillKeepsItsTarget) {
  auto* mask2 = MakeRect("mask2", main, {0, 0}, {10, 10});
  GuideCanvasControl::Instance->blackBg = mask2;
  auto* target = MakeRect("T", main, {0, 0}, {10, 10});
  GuideCanvasControl::Instance->SetTarget(target);
  EXPECT_EQ(GuideCanvasControl::Instance->GetTarget(), target);
  // Nothing in this test adds the component to the new mask, so it appears there through the layer
  // control.
  ASSERT_TRUE(mask2->Get<Guide>());
}

class GuideTaps : public GuideLayer {
 protected:
  void SetUp() override {
    GuideLayer::SetUp();
    // The target in the middle of the screen, where a tap on the mask lands.
    holder = MakeRect("Holder", main, {0, 0}, {400, 300});
    holderListener = holder->Add<engine::PointerListener>();
    // The parent listens only to reveal bubbling: a click passed upwards would add an entry of its
    // own.
    holderListener->On(engine::PointerKind::Click).Add([this](engine::PointerEventData&) { events.push_back("holder.click"); });
    // The button records its own press as "Target.click", apart from the listener's
    // "target.click", so the tests can tell the two apart.
    target = MakeButton("Target", holder, {0, 0}, {100, 60});
    auto* listener = target->Object().Add<engine::PointerListener>();
    for (auto kind : {engine::PointerKind::Down, engine::PointerKind::Up, engine::PointerKind::Click})
      listener->On(kind).Add([this, kind](engine::PointerEventData&) {
        events.push_back(kind == engine::PointerKind::Down ? "target.down"
                         : kind == engine::PointerKind::Up ? "target.up"
                                                           : "target.click");
      });
    // Below the target, a graphic that takes only submits.
    auto* under = MakeImage("Under", main, {0, 0}, {200, 200});
    // As first child of the canvas it is drawn before the holder and therefore lies below the
    // target.
    under->Object().GetTransform().SetSiblingIndex(0);
    under->Object().Add<engine::PointerListener>()->On(engine::PointerKind::Submit).Add(
        [this](engine::PointerEventData&) { events.push_back("under.submit"); });
  }
  engine::SceneObject* holder = nullptr;
  engine::PointerListener* holderListener = nullptr;
  engine::Button* target = nullptr;
};

TEST_F(GuideTaps, ATapOnTheTargetReachesItOnceAndNothingBubbles) {
  Show(&target->Object());
  engine::Runtime::RunFrames(1);
  // The tap lands in the middle of the mask, which is also where the target sits.
  ASSERT_TRUE(engine::UiDriver::Tap("GuideCanvas/blackBg"));
  // The button presses once for the tap (a click, not also a submit); the graphic below that takes
  // only submits gets the click as a submit; the target's parent, which has no graphic, hears nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"target.down", "target.up", "Target.click", "target.click",
                                              "under.submit"}));
}

TEST_F(GuideTaps, ATapBesideTheTargetOrBeforeItIsReadyIsSwallowed) {
  Show(&target->Object());
  EXPECT_TRUE(control->isReadyToClickNext);
  // Moved after the mask is shown, which leaves the hole where it was: the tap is judged by where
  // the target is now.
  target->Object().GetTransform().SetAnchoredPosition({500, 300});
  ASSERT_TRUE(engine::UiDriver::Tap("GuideCanvas/blackBg"));
  EXPECT_TRUE(events.empty()) << "the target is not under the tap";

  target->Object().GetTransform().SetAnchoredPosition({0, 0});
  // The target is back under the tap, so only this flag can hold the tap back.
  control->isReadyToClickNext = false;
  ASSERT_TRUE(engine::UiDriver::Tap("GuideCanvas/blackBg"));
  EXPECT_TRUE(events.empty()) << "the guide step still animates";

  control->isReadyToClickNext = true;
  ASSERT_TRUE(engine::UiDriver::Tap("GuideCanvas/blackBg"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "Target.click"), 1);
}

}  // namespace
