/*
 * Scrolls a panel by drag, inertia, wheel, scrollbar and code, and checks the content's position
 * against its bounds. The fixture builds a horizontal panel and records its value changes; the
 * drag helpers inject pointer input and run frames, because input takes effect when a frame runs.
 * Dragging and releasing are separate steps, so a test can look at the panel while the pointer is
 * still down. The wheel test adds a vertical list of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerListener.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

// A 500x300 panel over 2000-wide content whose left edge starts at the panel's left edge.
class ScrollTest : public testsupport::UiWorld {
 protected:
  void SetUp() override {
    // The base world has to be set up first, since the canvas and objects below are built in it.
    UiWorld::SetUp();
    // Pins the platform so that results don't depend on the machine; TearDown clears it, as the
    // setting is static and would reach later tests.
    Device::SetPlatform(std::string("win"));
    canvas = MakeCanvas("Canvas");
    auto* image = MakeImage("Panel", canvas, {0, 0}, {500, 300});
    panelObject = &image->Object();
    panel = panelObject->Add<ScrollPanel>();
    content = MakeRect("Content", panelObject, {0, 0}, {2000, 300});
    auto& t = content->GetTransform();
    // Anchors and pivot on the left middle make the anchored x the distance between the two left
    // edges. It runs from 0 down to 500 - 2000 = -1500.
    t.SetAnchorMin({0, 0.5f});
    t.SetAnchorMax({0, 0.5f});
    t.SetPivot({0, 0.5f});
    t.SetAnchoredPosition({0, 0});
    panel->content = Ref<SceneObject>(content);
    panel->vertical = false;
    panel->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
  }
  void TearDown() override {
    Device::SetPlatform(std::nullopt);
    UiWorld::TearDown();
  }
  float X() const { return content->GetTransform().AnchoredPosition().x; }
  // Presses at the panel's centre and moves by dx over `frames` frames, without releasing.
  void DragBy(float dx, int frames) {
    Vector2 p = ScreenAt({0, 0});
    Input::Inject::PointerMove(p);
    Input::Inject::PointerDown(0, p);
    // The press gets a frame to itself, so that the moves are seen as later movement of a held
    // pointer.
    Runtime::RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
      // Positions are counted from the start rather than added up, so the last one is exactly dx
      // away. For -300 over 5 frames each step is -60.
      Input::Inject::PointerMove(p + Vector2{dx * static_cast<float>(i) / static_cast<float>(frames), 0});
      Runtime::RunFrames(1);
    }
  }
  // Pass the dx of the preceding DragBy, so that the pointer goes up where it stopped and the
  // release adds no movement.
  void ReleaseAt(float dx) {
    Input::Inject::PointerUp(0, ScreenAt({dx, 0}));
    Runtime::RunFrames(1);
  }

  SceneObject* canvas = nullptr;
  SceneObject* panelObject = nullptr;
  SceneObject* content = nullptr;
  ScrollPanel* panel = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollTest, DragMovesTheContentByThePointerMovement) {
  DragBy(-300, 5);
  EXPECT_FLOAT_EQ(X(), -300);
  // 300 of the 1500 scrollable units is 0.2.
  EXPECT_NEAR(panel->NormalizedPosition().x, 0.2f, 1e-6);
  EXPECT_TRUE(panel->IsDragging());
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().x, 0.2f, 1e-6);
}

TEST_F(ScrollTest, DragDividesByTheCanvasScale) {
  // This also destroys the fixture's panel and content, so the rest of the test uses its own
  // locals and must not call X() or DragBy.
  DestroyNow(canvas);
  canvas = MakeCanvas("Scaled", 2);
  auto* image = MakeImage("Panel", canvas, {0, 0}, {500, 300});
  auto* p = image->Object().Add<ScrollPanel>();
  // The content is centred at 750, which puts its left edge at 750 - 1000 = -250, level with the
  // panel's left edge.
  auto* c = MakeRect("Content", &image->Object(), {750, 0}, {2000, 300});
  p->content = Ref<SceneObject>(c);
  p->vertical = false;
  Vector2 start{960, 540};
  Input::Inject::PointerDown(0, start);
  Input::Inject::PointerMove(start + Vector2{-100, 0});
  Runtime::RunFrames(1);
  // At scale 2, 100 pixels are 50 canvas units, hence 750 - 50.
  EXPECT_FLOAT_EQ(c->GetTransform().AnchoredPosition().x, 700);
}

TEST_F(ScrollTest, InertiaAfterReleaseSlowsDownAndFiresEachFrame) {
  DragBy(-300, 5);
  ReleaseAt(-300);
  std::vector<float> steps;
  float last = X();
  size_t before = changes.size();
  for (int i = 0; i < 8; ++i) {
    Runtime::RunFrames(1);
    // The content moves left, so the previous x minus the new one is a positive step.
    steps.push_back(last - X());
    last = X();
  }
  EXPECT_GE(changes.size() - before, 8u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0) << i;
    if (i > 0) {
      EXPECT_LT(steps[i], steps[i - 1]) << i;
    }
  }
  // The release velocity is the last drag frame's movement over its delta (60 px in 1/30 s), decayed
  // by 0.135^(1/30) per frame.
  EXPECT_NEAR(steps[1] / steps[0], std::pow(0.135, 1.0 / 30.0), 1e-3);
  Runtime::RunFor(10);
  // The velocity must end at exactly zero, not just become tiny.
  EXPECT_EQ(panel->velocity, (Vector2{0, 0}));
  EXPECT_GE(X(), -1500.0f);
}

TEST_F(ScrollTest, ClampedMovementStopsAtTheBounds) {
  DragBy(+300, 3);  // the content's left edge is already at the view's left edge
  EXPECT_FLOAT_EQ(X(), 0);
  ReleaseAt(300);
  Runtime::RunFrames(5);
  EXPECT_FLOAT_EQ(X(), 0);
  // Hitting a bound also clears the velocity, so nothing is left to glide after the release.
  EXPECT_EQ(panel->velocity.x, 0);

  DragBy(-3000, 3);
  EXPECT_FLOAT_EQ(X(), -1500);
  EXPECT_FLOAT_EQ(panel->NormalizedPosition().x, 1);
  ReleaseAt(-3000);
  Runtime::RunFrames(5);
  EXPECT_FLOAT_EQ(X(), -1500);

  panel->movementType = MovementType::Unrestricted;
  panel->SetNormalizedPosition({1.5f, 0});
  // Without clamping, 1.5 times the range of -1500 is accepted as it is.
  EXPECT_FLOAT_EQ(X(), -2250);
}

TEST_F(ScrollTest, DraggingSwitchedOffMovesNothing) {
  panel->dragEnabled = false;
  DragBy(-300, 5);
  ReleaseAt(-300);
  Runtime::RunFrames(3);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(changes.empty());
  // The switch affects dragging only; setting the position from code still moves the content and
  // fires one change.
  panel->SetNormalizedPosition({0.5f, 0});
  EXPECT_FLOAT_EQ(X(), -750);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollTest, ButtonInsideTheContentLosesItsClickToTheDrag) {
  auto* b = MakeButton("Item", content, {-900, 0}, {200, 100});  // under the panel's centre
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  EXPECT_TRUE(UiDriver::Drag("Canvas/Panel/Content/Item", {-30, 0}, 3));
  // The press turned into a drag, so the button gets no click, yet its pressed state is cleared.
  // The tap afterwards shows that it can still be clicked.
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(X(), -29.0f);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_TRUE(UiDriver::Tap("Canvas/Panel/Content/Item"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, OtherComponentsOnThePanelGetTheDragEvents) {
  // The listener sits on the same object as the scroll panel, and neither takes the drag from the
  // other: the content still moves the full 60.
  auto* listener = panelObject->Add<PointerListener>();
  std::vector<Vector2> deltas;
  listener->On(PointerKind::Drag).Add([&](PointerEventData& d) { deltas.push_back(d.delta); });
  DragBy(-60, 3);
  // The first 20-pixel move crosses the threshold, so every move drags.
  EXPECT_EQ(deltas, (std::vector<Vector2>{{-20, 0}, {-20, 0}, {-20, 0}}));
  EXPECT_FLOAT_EQ(X(), -60);
}

// A vertical list: 300 high over 1000-high content hung from the top.
TEST_F(ScrollTest, WheelMovesAVerticalListAndTheBarFollowsBothWays) {
  auto* image = MakeImage("List", canvas, {0, 0}, {400, 300});
  auto* list = image->Object().Add<ScrollPanel>();
  auto* items = MakeRect("Items", &image->Object(), {0, 0}, {400, 1000});
  // Hung from the top, y is 0 at the start of the list and 1000 - 300 = 700 at its end, while the
  // normalized position runs the other way, from 1 to 0.
  auto& t = items->GetTransform();
  t.SetAnchorMin({0.5f, 1});
  t.SetAnchorMax({0.5f, 1});
  t.SetPivot({0.5f, 1});
  t.SetAnchoredPosition({0, 0});
  list->content = Ref<SceneObject>(items);
  list->horizontal = false;
  list->scrollSensitivity = 10;
  auto* bar = MakeRect("Bar", canvas, {300, 0}, {20, 300})->Add<Scrollbar>();
  bar->direction = ScrollbarDirection::BottomToTop;
  list->verticalScrollbar = Ref<Scrollbar>(bar);
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);  // at the top

  EXPECT_TRUE(UiDriver::Wheel("Canvas/List", -3));
  // Three wheel steps down at a sensitivity of 10 move the list by 30. That leaves the bar at 670
  // / 700, and its size is the visible share, 300 / 1000.
  EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 30);
  EXPECT_NEAR(bar->Value(), 670.0f / 700.0f, 1e-5);
  EXPECT_NEAR(bar->Size(), 0.3f, 1e-6);

  // From here the bar drives the list; further down, setting the list's position drives the bar.
  bar->SetValue(0);
  EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 700);
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0);
  bar->SetValue(1.5f);
  EXPECT_FLOAT_EQ(bar->Value(), 1);
  EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 0);
  bar->SetValue(-2);
  EXPECT_FLOAT_EQ(bar->Value(), 0);
  list->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);

  // Wheel up at the top stays clamped.
  list->SetVerticalNormalizedPosition(1);
  UiDriver::Wheel("Canvas/List", 5);
  EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 0);
}

}  // namespace
