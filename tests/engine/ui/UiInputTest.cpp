/*
 * Feeds synthetic pointer, touch, key and wheel input to the engine and checks which widgets and
 * queries answer. The usual path is to build a canvas with the fixture's helpers, inject input,
 * run a frame and compare the shared events list. Buttons from MakeButton add "<name>.click" to
 * that list and listeners from Listen add "<label>.<kind>", so one list shows the order across
 * widgets. Some tests call PointerRouter or a button's Press directly; those calls act at once,
 * with no frame in between. The tests for keys, touches and axes read Input's own state frame by
 * frame and need no canvas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/platform/Device.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/PointerRouter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

class UiInputTest : public testsupport::UiWorld {
 protected:
  // Queues the move, press and release together, so a single frame has to work through a whole
  // click. The point is in screen pixels; callers that think in canvas units convert it with
  // ScreenAt first.
  void Tap(Vector2 screen) {
    Input::Inject::PointerMove(screen);
    Input::Inject::PointerDown(0, screen);
    Input::Inject::PointerUp(0, screen);
    Runtime::RunFrames(1);
  }
  // Records every kind it is given as "<label>.<kind>".
  PointerListener* Listen(SceneObject* o, const std::string& label, std::vector<PointerKind> kinds) {
    auto* l = o->Add<PointerListener>();
    // The callback copies label and k, because it runs long after this loop and its arguments are
    // gone. It reaches events through the fixture, so the returned listener must not be fired once
    // the test is over.
    for (PointerKind k : kinds)
      l->On(k).Add([this, label, k](PointerEventData&) { events.push_back(label + "." + PointerKindName(k)); });
    return l;
  }
};

// One row of the routing table. The expected list is compared whole and in order, so an empty one
// says that the tap ran no click handler at all, not merely that the front widget stayed silent.
struct RoutingCase {
  std::string name;
  std::function<void(SceneObject* canvas)> build;
  Vector2 local;  // canvas point tapped
  std::vector<std::string> expected;
};

TEST_F(UiInputTest, TapReachesTheTopmostWidget) {
  const std::vector<RoutingCase> cases = {
      {"later sibling lies on top",
       [&](SceneObject* c) {
         // Positions are centres measured from the canvas centre: A covers x from -100 to 100 and
         // B from -50 to 150. The tap at 60 is inside both, so only the sibling order can decide.
         MakeButton("A", c, {0, 0}, {200, 100});
         MakeButton("B", c, {50, 0}, {200, 100});
       },
       {60, 0},
       {"B.click"}},
      {"only the first is under the point",
       [&](SceneObject* c) {
         MakeButton("A", c, {0, 0}, {200, 100});
         MakeButton("B", c, {50, 0}, {200, 100});
       },
       {-90, 0},
       {"A.click"}},
      {"a transparent dim blocks the button",
       [&](SceneObject* c) {
         // The image covers the whole canvas and has alpha 0. It still takes the hit, and since it
         // is a sibling of A and not a child, the click has no way to A.
         MakeButton("A", c, {0, 0}, {200, 100});
         MakeImage("Dim", c, {0, 0}, {1920, 1080})->SetColor({0, 0, 0, 0});
       },
       {0, 0},
       {}},
      {"a dim under a group that lets hits through",
       [&](SceneObject* c) {
         MakeButton("A", c, {0, 0}, {200, 100});
         auto* dim = MakeImage("Dim", c, {0, 0}, {1920, 1080});
         // The group sits on the dim itself and takes it out of hit testing, so the same tap as in
         // the case before now reaches A.
         dim->Object().Add<CanvasGroup>()->blocksHits = false;
       },
       {0, 0},
       {"A.click"}},
      {"a text inside a button bubbles to it",
       [&](SceneObject* c) {
         // The label's text is the front hit but has no click handler, so the click climbs to the
         // parent that has one.
         auto* b = MakeButton("A", c, {0, 0}, {200, 100});
         MakeRect("Label", &b->Object(), {0, 0}, {180, 80})->Add<Text>()->SetText("Go");
       },
       {0, 0},
       {"A.click"}},
      {"a non-interactable button swallows the click",
       [&](SceneObject* c) {
         // Both buttons fill the same rect. Switching off interactable keeps Front in the hit
         // test, so Back stays covered.
         MakeButton("Back", c, {0, 0}, {200, 100});
         MakeButton("Front", c, {0, 0}, {200, 100})->interactable = false;
       },
       {0, 0},
       {}},
      {"a disabled button swallows the click, its parent gets none",
       [&](SceneObject* c) {
         // Child lies inside Parent, which could take the click if it bubbled. The disabled
         // component still ends the search for a handler.
         auto* parent = MakeButton("Parent", c, {0, 0}, {400, 300});
         MakeButton("Child", &parent->Object(), {0, 0}, {200, 100})->SetEnabled(false);
       },
       {0, 0},
       {}},
      {"a group that is not interactable",
       [&](SceneObject* c) {
         // The flag is set on the panel only; A keeps its own interactable state and is silenced
         // by the ancestor's group.
         auto* panel = MakeRect("Panel", c, {0, 0}, {400, 300});
         panel->Add<CanvasGroup>()->interactable = false;
         MakeButton("A", panel, {0, 0}, {200, 100});
       },
       {0, 0},
       {}},
      {"a nested canvas sorted above a later sibling",
       [&](SceneObject* c) {
         // S is the later sibling and would normally lie on top. The override with sorting order 1
         // lifts N above it, and the nested canvas carries its own HitTester so that N can be
         // found.
         auto* nested = MakeRect("Nested", c, {0, 0}, {400, 300});
         auto* nc = nested->Add<Canvas>();
         nc->overrideSorting = true;
         nc->sortingOrder = 1;
         nested->Add<HitTester>();
         MakeButton("N", nested, {0, 0}, {200, 100});
         MakeButton("S", c, {0, 0}, {200, 100});
       },
       {0, 0},
       {"N.click"}},
      {"a nested canvas without a hit tester gets no hits",
       [&](SceneObject* c) {
         // Same layout as the case before without the HitTester: sorting alone does not make N
         // reachable, and the tap falls to S.
         auto* nested = MakeRect("Nested", c, {0, 0}, {400, 300});
         auto* nc = nested->Add<Canvas>();
         nc->overrideSorting = true;
         nc->sortingOrder = 1;
         MakeButton("N", nested, {0, 0}, {200, 100});
         MakeButton("S", c, {0, 0}, {200, 100});
       },
       {0, 0},
       {"S.click"}},
      {"an inactive object is skipped",
       [&](SceneObject* c) {
         MakeButton("Back", c, {0, 0}, {200, 100});
         MakeButton("Front", c, {0, 0}, {200, 100})->Object().SetActive(false);
       },
       {0, 0},
       {"Back.click"}},
      {"a child far outside its parent's rect still takes the tap",
       [&](SceneObject* c) {
         // Far sits 400 right of a parent that is 400 left of the centre, so it lands at -400 +
         // 400 = 0, under the tap. A hit test that skipped children of a missed parent would lose
         // it.
         auto* parent = MakeRect("Parent", c, {-400, 0}, {20, 20});
         MakeButton("Far", parent, {400, 0}, {200, 100});
       },
       {0, 0},
       {"Far.click"}},
      {"a leaf that is its own canvas sorts above a later sibling",
       [&](SceneObject* c) {
         // Canvas and HitTester are on the button's own object here, so the sorting must also work
         // for a canvas whose only graphic is on its root object.
         auto* b = MakeButton("Own", c, {0, 0}, {200, 100});
         auto* nc = b->Object().Add<Canvas>();
         nc->overrideSorting = true;
         nc->sortingOrder = 1;
         b->Object().Add<HitTester>();
         MakeButton("Later", c, {0, 0}, {200, 100});
       },
       {0, 0},
       {"Own.click"}},
      {"a graphic with its hit-target flag off is skipped",
       [&](SceneObject* c) {
         // Glow reaches 150 units each way and covers Back fully, yet with the flag off it neither
         // takes nor blocks the tap.
         MakeButton("Back", c, {0, 0}, {200, 100});
         MakeImage("Glow", c, {0, 0}, {300, 300})->SetHitTarget(false);
       },
       {0, 0},
       {"Back.click"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each row starts from an empty scene and a fresh UI system. The resets have to come before
    // MakeCanvas, or widgets of the previous row could take the tap or the new canvas would be
    // wiped.
    Runtime::Reset();
    UiSystem::ResetForTests();
    events.clear();
    auto* canvas = MakeCanvas("Canvas");
    tc.build(canvas);
    Tap(ScreenAt(tc.local));
    EXPECT_EQ(events, tc.expected);
  }
}

TEST_F(UiInputTest, ScaledCanvasMapsScreenPixelsToItsUnits) {
  auto* canvas = MakeCanvas("Canvas", 2);
  MakeButton("A", canvas, {300, 0}, {100, 100});  // screen x 1460..1660
  // With scale 2 and the centre at 960, pixel 1500 is (1500 - 960) / 2 = 270 units, inside A's 250
  // to 350. Pixel 1300 is 170 units and misses.
  Tap({1500, 540});
  Tap({1300, 540});
  EXPECT_EQ(events, std::vector<std::string>{"A.click"});
}

// Hit points have to go through the inverse of the whole parent chain. The turned button covers x
// from 0 to 200 and y from -200 to 200 around the panel's centre at 100.
TEST_F(UiInputTest, RotatedAndScaledRectsAreTestedInTheirOwnSpace) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panel = MakeRect("Panel", canvas, {100, 0}, {10, 10});
  panel->GetTransform().SetLocalScale({2, 2, 1});
  auto* b = MakeButton("Turned", panel, {0, 0}, {200, 100});
  b->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 200 wide and 400 high on the screen
  auto* c = MakeButton("Child", &b->Object(), {0, 0}, {20, 20});
  // Drops the click recorder that MakeButton installed. The child is also made inactive, so the
  // tap on the shared centre must pass it by and reach the turned button.
  c->onClick.RemoveAll();
  c->interactable = false;
  c->Object().SetActive(false);
  struct Row {
    Vector2 local;
    bool hit;
  };
  // The rows probe just inside and just outside the turned edges. Without the rotation the button
  // would be 400 wide and 200 high, so (210, 0) would hit and (100, 190) would miss.
  for (Row r : {Row{{100, 0}, true}, Row{{100, 190}, true}, Row{{190, 0}, true}, Row{{210, 0}, false},
                Row{{100, 210}, false}}) {
    SCOPED_TRACE(std::to_string(r.local.x) + "," + std::to_string(r.local.y));
    events.clear();
    Tap(ScreenAt(r.local));
    EXPECT_EQ(events.size(), r.hit ? 1u : 0u);
  }
}

// The item handles presses but no drags, so the drag goes to its parent. Once the drag's taker is
// not the pressed object, the press is closed with an up and no click follows.
TEST_F(UiInputTest, DragTakenByAnotherObjectCancelsTheClick) {
  auto* canvas = MakeCanvas("Canvas");
  auto* list = MakeImage("List", canvas, {0, 0}, {600, 600});
  Listen(&list->Object(), "list", {PointerKind::BeginDrag, PointerKind::Drag, PointerKind::EndDrag});
  auto* item = MakeImage("Item", &list->Object(), {0, 0}, {200, 100});
  Listen(&item->Object(), "item", {PointerKind::Down, PointerKind::Up, PointerKind::Click});

  Vector2 p = ScreenAt({0, 0});
  Input::Inject::PointerDown(0, p);
  Input::Inject::PointerMove(p + Vector2{6, 0});  // below the threshold
  Runtime::RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"item.OnPointerDown"}));
  // The 30 pixel move crosses the threshold and gives BeginDrag, the item's up and the first Drag.
  // The move to 40 gives the second Drag, and the release gives EndDrag. All three inputs are
  // handled in one frame, in the order they were injected.
  Input::Inject::PointerMove(p + Vector2{30, 0});
  Input::Inject::PointerMove(p + Vector2{40, 0});
  Input::Inject::PointerUp(0, p + Vector2{40, 0});
  Runtime::RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"item.OnPointerDown", "list.OnBeginDrag", "item.OnPointerUp",
                                              "list.OnDrag", "list.OnDrag", "list.OnEndDrag"}));
}

TEST_F(UiInputTest, ClickNeedsTheReleaseOverTheCandidate) {
  auto* canvas = MakeCanvas("Canvas");
  auto* a = MakeImage("A", canvas, {-300, 0}, {200, 100});
  Listen(&a->Object(), "a", {PointerKind::Down, PointerKind::Up, PointerKind::Click});
  MakeImage("B", canvas, {300, 0}, {200, 100});
  // No drag handler anywhere: moving far away keeps the press, but the release lands on B.
  Input::Inject::PointerDown(0, ScreenAt({-300, 0}));
  Input::Inject::PointerMove(ScreenAt({300, 0}));
  // The up still goes to A, which holds the press, although the pointer is now at B's centre. A
  // click would need the release to hit the pressed widget too.
  Input::Inject::PointerUp(0, ScreenAt({300, 0}));
  Runtime::RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnPointerDown", "a.OnPointerUp"}));
}

TEST_F(UiInputTest, PressWithoutAReleaseCancelsTheEarlierPress) {
  auto* canvas = MakeCanvas("Canvas");
  auto* a = MakeImage("A", canvas, {0, 0}, {200, 100});
  Listen(&a->Object(), "a", {PointerKind::Down, PointerKind::Up, PointerKind::Click});
  Input::Inject::TouchBegin(0, ScreenAt({0, 0}));
  Runtime::RunFrames(1);
  // The platform lost the touch's end: the next press of that finger closes the old one, with no click.
  PointerRouter::Press(0, 0, ScreenAt({0, 0}));
  // Press and Release act without a frame. The second press first sends the up for the old one,
  // then its own down; only the release that follows completes a click.
  PointerRouter::Release(0, ScreenAt({0, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnPointerDown", "a.OnPointerUp", "a.OnPointerDown",
                                              "a.OnPointerUp", "a.OnPointerClick"}));
}

// The list goes by drawing order: a child lies before its parent, and a later sibling before the
// earlier one with all its children. Hence Top, Middle, Bottom, while Elsewhere starts at x 650
// and is left out.
TEST_F(UiInputTest, HitListIsFrontToBackAndExecuteDoesNotBubble) {
  auto* canvas = MakeCanvas("Canvas");
  auto* bottom = MakeImage("Bottom", canvas, {0, 0}, {400, 400});
  auto* middle = MakeImage("Middle", &bottom->Object(), {0, 0}, {300, 300});
  MakeImage("Top", canvas, {0, 0}, {200, 200});
  MakeImage("Elsewhere", canvas, {700, 0}, {100, 100});

  std::vector<std::string> names;
  for (const auto& h : PointerRouter::HitList(ScreenAt({0, 0}))) names.push_back(h.object->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "Middle", "Bottom"}));
  names.clear();
  // Asks the canvas's own tester instead of the router. At (120, 120) Top, which reaches only 100,
  // is missed, while Middle reaches 150 and Bottom 200.
  for (const auto& h : canvas->Get<HitTester>()->HitList(ScreenAt({120, 120}))) names.push_back(h.object->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Middle", "Bottom"}));

  Listen(&bottom->Object(), "bottom", {PointerKind::Click});
  Listen(&middle->Object(), "middle", {PointerKind::Click});
  PointerEventData data;
  // Bottom listens to the same kind and is Middle's parent, so a bubbling call would add a second
  // event here. The return value tells whether the given object had a handler.
  EXPECT_TRUE(PointerRouter::Execute(&middle->Object(), PointerKind::Click, data));
  EXPECT_EQ(events, std::vector<std::string>{"middle.OnPointerClick"});
  events.clear();
  // The top object handles nothing: Execute runs nothing there and does not go up.
  EXPECT_FALSE(PointerRouter::Execute(canvas->Find("Top"), PointerKind::Click, data));
  EXPECT_TRUE(events.empty());
}

// Two listeners on one object would normally both get the click. After the first destroys the
// object, delivery ends within the same click, and a second tap finds nothing to hit.
TEST_F(UiInputTest, HandlerThatDestroysItsWidgetStopsDelivery) {
  auto* canvas = MakeCanvas("Canvas");
  auto* img = MakeImage("W", canvas, {0, 0}, {200, 100});
  auto* first = img->Object().Add<PointerListener>();
  first->On(PointerKind::Click).Add([&](PointerEventData&) {
    events.push_back("first");
    Destroy(&img->Object());
  });
  auto* second = img->Object().Add<PointerListener>();
  second->On(PointerKind::Click).Add([&](PointerEventData&) { events.push_back("second"); });
  Tap(ScreenAt({0, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"first"});
  Tap(ScreenAt({0, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"first"});
}

TEST_F(UiInputTest, ThrowingListenerIsLoggedAndOthersRun) {
  auto* canvas = MakeCanvas("Canvas");
  auto* b = MakeButton("A", canvas, {0, 0}, {200, 100});
  // MakeButton's recorder was added first and so has already run when this one throws. The
  // exception must stay inside the event: the third listener still runs and the message reaches
  // the log.
  b->onClick.Add([] { throw std::runtime_error("listener broke"); });
  b->onClick.Add([&] { events.push_back("after"); });
  Tap(ScreenAt({0, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"A.click", "after"}));
  EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(UiInputTest, ListenerWithDeadOwnerIsDropped) {
  auto* canvas = MakeCanvas("Canvas");
  auto* b = MakeButton("A", canvas, {0, 0}, {200, 100});
  auto* owner = SceneObject::Create("Owner");
  // A listener tied to an owner lives no longer than that object. After DestroyNow the second
  // press skips it, and its id is no longer known to the event.
  int id = b->onClick.Add(owner, [&] { events.push_back("owned"); });
  int plain = b->onClick.Add([&] { events.push_back("plain"); });
  b->Press();
  DestroyNow(owner);
  b->Press();
  EXPECT_EQ(events, (std::vector<std::string>{"A.click", "owned", "plain", "A.click", "plain"}));
  EXPECT_FALSE(b->onClick.Has(id));
  // A plain listener stays until it is removed by id. Removing it again reports false and is not
  // an error.
  EXPECT_TRUE(b->onClick.Remove(plain));
  EXPECT_FALSE(b->onClick.Remove(plain));
}

TEST_F(UiInputTest, KeysAreDownAndUpOnlyInTheirFrame) {
  Input::Inject::KeyDown(KeyCode::O);
  Runtime::RunFrames(1);
  EXPECT_TRUE(Input::KeyDown(KeyCode::O));
  EXPECT_TRUE(Input::Key(KeyCode::O));
  EXPECT_FALSE(Input::KeyUp(KeyCode::O));
  // No new input comes in this frame: the down edge is gone, while the key still counts as held.
  Runtime::RunFrames(1);
  EXPECT_FALSE(Input::KeyDown(KeyCode::O));
  EXPECT_TRUE(Input::Key(KeyCode::O));
  Input::Inject::KeyUp(KeyCode::O);
  Runtime::RunFrames(1);
  EXPECT_TRUE(Input::KeyUp(KeyCode::O));
  EXPECT_FALSE(Input::Key(KeyCode::O));
  Runtime::RunFrames(1);
  EXPECT_FALSE(Input::KeyUp(KeyCode::O));
  EXPECT_FALSE(Input::KeyDown(KeyCode::Space));
}

TEST_F(UiInputTest, TouchPhasesRunThroughAFrameEach) {
  std::vector<TouchPhase> phases;
  std::vector<Vector2> deltas;
  // The assertion in this lambda returns from the lambda only, not from the test. Each call stores
  // one phase and one delta for the frame that has just run.
  auto record = [&] {
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    phases.push_back(t.phase);
    deltas.push_back(t.deltaPosition);
  };
  Input::Inject::TouchBegin(3, {100, 100});
  Runtime::RunFrames(1);
  record();
  Input::Inject::TouchMove(3, {110, 95});
  Runtime::RunFrames(1);
  record();
  // A frame without a move turns the finger stationary and its delta goes back to zero.
  Runtime::RunFrames(1);
  record();
  Input::Inject::TouchEnd(3, {110, 95});
  Runtime::RunFrames(1);
  record();
  // The ended touch is still listed for the frame that reports its end and disappears in the next
  // one.
  Runtime::RunFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                             TouchPhase::Ended}));
  EXPECT_EQ(deltas[1], (Vector2{10, -5}));
  EXPECT_EQ(deltas[2], (Vector2{0, 0}));
}

TEST_F(UiInputTest, AxesReportThisFramesMovementTimesATenth) {
  Device::SetPlatform(std::string("win"));
  // Sets a known start point in a frame of its own, so that the movement measured next begins at
  // (100, 100).
  Input::Inject::PointerMove({100, 100});
  Runtime::RunFrames(1);
  Input::Inject::PointerMove({130, 80});
  // Two moves in one frame add up: x goes from 100 to 150 and y from 100 to 60, which gives 5 and
  // -4 after the factor 0.1. The wheel's 2 becomes 0.2 in the same way.
  Input::Inject::PointerMove({150, 60});
  Input::Inject::Wheel(2);
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::Axis("Mouse Y"), -4.0f);
  EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(Input::MousePosition(), (Vector2{150, 60}));
  Runtime::RunFrames(1);
  EXPECT_EQ(Input::Axis("Mouse X"), 0);
  EXPECT_EQ(Input::Axis("Mouse ScrollWheel"), 0);
  EXPECT_EQ(Input::Axis("Unknown"), 0);
  // The platform was set on Device and not on the fixture, so the test puts it back itself.
  Device::SetPlatform(std::nullopt);
}

TEST_F(UiInputTest, MouseQueriesFollowTheFirstTouchOnPhones) {
  struct Row {
    const char* platform;
    bool followsTouch;
  };
  for (Row row : {Row{"android", true}, Row{"ios", true}, Row{"win", false}}) {
    SCOPED_TRACE(row.platform);
    Device::SetPlatform(std::string(row.platform));
    // Clears what the previous platform's row left behind, so that each row starts with no touch
    // and no held button.
    Input::Reset();
    Input::Inject::TouchBegin(0, {200, 300});
    Runtime::RunFrames(1);
    EXPECT_EQ(Input::MouseButtonDown(0), row.followsTouch);
    EXPECT_EQ(Input::MouseButton(0), row.followsTouch);
    Input::Inject::TouchMove(0, {220, 300});
    Runtime::RunFrames(1);
    // The finger moves from 200 to 220, and 20 times 0.1 is 2. On "win" the touch leaves the mouse
    // axis at rest.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), row.followsTouch ? 2.0f : 0.0f);
    EXPECT_EQ(Input::MousePosition() == (Vector2{220, 300}), row.followsTouch);
    Input::Inject::TouchEnd(0, {220, 300});
    Runtime::RunFrames(1);
    EXPECT_EQ(Input::MouseButtonUp(0), row.followsTouch);
    EXPECT_FALSE(Input::MouseButton(0));
  }
  Device::SetPlatform(std::nullopt);
}

// The tap's press and release are over before the key arrives, so the widget must be remembered
// past the release. The listener takes neither up nor click, which is why the list holds only two
// events.
TEST_F(UiInputTest, ReturnKeySubmitsToThePressedWidget) {
  auto* canvas = MakeCanvas("Canvas");
  auto* img = MakeImage("Field", canvas, {0, 0}, {200, 100});
  Listen(&img->Object(), "field", {PointerKind::Down, PointerKind::Submit});
  Tap(ScreenAt({0, 0}));
  Input::Inject::KeyDown(KeyCode::Return);
  Runtime::RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"field.OnPointerDown", "field.OnSubmit"}));
}

}  // namespace
