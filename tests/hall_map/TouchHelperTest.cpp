// The touch helper on a phone and off it: positions, movements, ids and events of injected touches and
// mouse presses, the canvas and ban records, the joystick, and the pointer tracking.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiImage.h"
#include "hall_map/HallMapRegistry.h"
#include "hall_map/InputManager.h"
#include "support/UiWorld.h"

namespace {

using namespace bingo;
using IM = InputManager;

// On the panel of the UI (screen 100..500 x 340..740), off the UI, and on the joystick.
const engine::Vector2 kOnUi{300, 540};
// With a 1920 x 1080 screen this is 40 pixels right of the centre, past the panel's right edge at
// 500 and short of the stick's left edge at 1420.
const engine::Vector2 kOffUi{1000, 540};
// The stick's own centre: 960 + 560 and 540 - 340, since the images are placed from the middle of
// the screen.
const engine::Vector2 kOnStick{1520, 200};

// Fixture holding one canvas with a plain panel and an image tagged as the joystick. The helper's
// state is static, so it is reset both before and after each test.
class TouchHelper : public testsupport::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    RegisterHallMap();
    ResetHallMapForTests();
    auto* root = MakeCanvas("UiCanvas");
    canvas = root->Get<engine::Canvas>();
    MakeImage("Panel", root, {-660, 0}, {400, 400});
    MakeImage("Stick", root, {560, -340}, {200, 200})->Object().SetTag("Joystick");
    // The tests start on the phone branch; those about the mouse switch over with Phone(false).
    Phone(true);
  }
  void TearDown() override {
    // The platform override is global and would otherwise carry over into later tests.
    engine::Device::SetPlatform(std::nullopt);
    ResetHallMapForTests();
    UiWorld::TearDown();
  }
  static void Phone(bool on) { engine::Device::SetPlatform(std::string(on ? "android" : "win")); }
  // Runs a frame, then the records' upkeep as a caller keeps them.
  void Frame() {
    // The injected input has to pass through a frame before the records are brought up to date.
    // The ban call comes after the canvas call, and ended touches are cleared last, so a lifted
    // finger's ban is gone when Frame returns.
    engine::Runtime::RunFrames(1);
    IM::IsTouchPointInCanvas(canvas);
    IM::IsTouchPointInBanRect(canvas);
    IM::TouchEndedBanRect();
  }
  engine::Canvas* canvas = nullptr;
};

// The reported position is that of the first finger that is not over the UI, or zero when there is
// none. With finger 3 on the panel and finger 4 at (1000, 540), the answer is finger 4's place.
TEST_F(TouchHelper, FingersOverTheUiAreSkipped) {
  struct Case {
    const char* label;
    engine::Vector2 first;
    engine::Vector2 second;  // (-1, -1): none
    engine::Vector3 position;
  };
  const Case cases[] = {
      {"first over the UI", kOnUi, kOffUi, {1000, 540, 0}},
      {"both over the UI", kOnUi, kOnUi, {0, 0, 0}},
      {"first off the UI", kOffUi, kOnUi, {1000, 540, 0}},
      {"one over the UI", kOnUi, {-1, -1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Input::Reset();
    engine::Input::Inject::TouchBegin(3, c.first);
    if (c.second.x >= 0) engine::Input::Inject::TouchBegin(4, c.second);
    Frame();
    EXPECT_EQ(IM::GetTouchPosition(), c.position);
    // The records go by finger order, not by who supplies the position: slot 0 holds finger 3 even
    // when that finger is skipped.
    EXPECT_EQ(IM::IsTouchToCanvas[0].touchId, 3);
    if (c.second.x < 0) {
      EXPECT_EQ(IM::IsTouchToCanvas[1].touchId, -1);
      EXPECT_FALSE(IM::IsTouchToCanvas[1].isTouch);
    }
  }
  // One finger over the UI moving: no movement counts.
  engine::Input::Reset();
  engine::Input::Inject::TouchBegin(0, kOnUi);
  Frame();
  engine::Input::Inject::TouchMove(0, kOnUi + engine::Vector2{5, 5});
  Frame();
  EXPECT_EQ(IM::GetTouchDeltaPosition(), (engine::Vector3{0, 0, 0}));
  // Off the UI its movement counts.
  engine::Input::Inject::TouchMove(0, kOffUi);
  Frame();
  // The movement is measured on this second step because the first was the jump from (305, 545) to
  // (1000, 540). Only the 7 pixels since the last frame may show up.
  engine::Input::Inject::TouchMove(0, kOffUi + engine::Vector2{0, 7});
  Frame();
  EXPECT_EQ(IM::GetTouchDeltaPosition(), (engine::Vector3{0, 7, 0}));
}

// GetTouchId gives the finger's own id if its phase matches the event and -1 otherwise, while
// GetTouchEvent takes a position in the touch list. Hence finger 5 is asked for as 0.
TEST_F(TouchHelper, IdsAndEventsOnAPhoneAndOffIt) {
  engine::Input::Inject::TouchBegin(5, kOffUi);
  Frame();
  EXPECT_EQ(IM::GetTouchId(TouchEvent::Down), 5);
  EXPECT_EQ(IM::GetTouchId(TouchEvent::Up), -1);
  EXPECT_EQ(IM::GetTouchId(TouchEvent::Move), -1);
  EXPECT_TRUE(IM::GetTouchEvent(TouchEvent::Down, 0));
  EXPECT_FALSE(IM::GetTouchEvent(TouchEvent::Up, 0));
  EXPECT_FALSE(IM::GetTouchEvent(TouchEvent::Down, 1)) << "no second touch";
  EXPECT_FALSE(IM::GetTouchEvent(TouchEvent::Down, -1));
  // The id asked for a move matches no finger: the pointer, which follows the first touch.
  EXPECT_EQ(IM::GetTouchPosition(-1), (engine::Vector3{1000, 540, 0}));
  EXPECT_EQ(IM::GetTouchPosition(5), (engine::Vector3{1000, 540, 0}));
  engine::Input::Inject::TouchMove(5, {1010, 540});
  Frame();
  EXPECT_TRUE(IM::GetTouchEvent(TouchEvent::Move, 0));
  engine::Input::Inject::TouchEnd(5, {1010, 540});
  // The lifted finger is still listed for this one frame, in which Up can be seen. After the next
  // frame the list is empty and every query falls back to -1 or zero.
  Frame();
  EXPECT_EQ(IM::GetTouchId(TouchEvent::Up), 5);
  Frame();
  EXPECT_EQ(IM::GetTouchId(TouchEvent::Down), -1) << "no touch at all";
  EXPECT_EQ(IM::GetTouchDeltaPosition(), (engine::Vector3{0, 0, 0}));

  Phone(false);
  engine::Input::Inject::PointerDown(0, {200, 300});
  engine::Runtime::RunFrames(1);
  // The mouse has no finger ids, so off phones the answer is 0 whichever event is asked for.
  for (auto e : {TouchEvent::Down, TouchEvent::Up, TouchEvent::Move}) EXPECT_EQ(IM::GetTouchId(e), 0);
  EXPECT_TRUE(IM::GetTouchEvent(TouchEvent::Down, 0)) << "the left button's press";
  EXPECT_TRUE(IM::GetTouchEvent(TouchEvent::Move, 0));
  // The id is ignored off phones: 7 belongs to no finger, yet the mouse position comes back.
  EXPECT_EQ(IM::GetTouchPosition(7), (engine::Vector3{200, 300, 0}));
  EXPECT_EQ(IM::GetTouchPoint(), (engine::Vector3{200, 300, 0}));
  IM::focusPos = {1, 2, 3};
  EXPECT_EQ(IM::GetFocusPoint(), (engine::Vector3{1, 2, 3}));
  // Off phones the canvas records follow the pointer with id 0.
  IM::IsTouchPointInCanvas(canvas);
  // The pointer at (200, 300) is within the panel's width but below its lower edge at 340, so
  // neither image is hit.
  EXPECT_FALSE(IM::IsTouchToCanvas[0].isTouch);
  EXPECT_EQ(IM::IsTouchToCanvas[1].touchId, 0);
  engine::Input::Inject::PointerMove(kOnUi);
  engine::Runtime::RunFrames(1);
  IM::IsTouchPointInCanvas(canvas);
  EXPECT_TRUE(IM::IsTouchToCanvas[0].isTouch && IM::IsTouchToCanvas[1].isTouch);
  EXPECT_TRUE(IM::IsPointerOverUIObject(kOnUi));
  EXPECT_FALSE(IM::IsPointerOverUIObject(kOffUi));
  EXPECT_EQ(IM::GetTouchRaycastResult(canvas, kOnUi).object->Name(), "Panel");
  // A miss is reported as a result with an empty object, so callers must test the object before
  // using it.
  EXPECT_FALSE(IM::GetTouchRaycastResult(canvas, kOffUi).object);
}

// A ban is decided where the finger lands and stays with that finger id. Sliding off the panel
// changes the canvas record but not the ban, and lifting sets the ban's id back to -1.
TEST_F(TouchHelper, ABanTakenOnTheUiHoldsUntilTheFingerLifts) {
  engine::Input::Inject::TouchBegin(2, kOnUi);
  Frame();
  EXPECT_TRUE(IM::IsTouchBanRect[0].isTouch);
  EXPECT_EQ(IM::IsTouchBanRect[0].touchId, 2);
  engine::Input::Inject::TouchMove(2, kOffUi);
  Frame();
  EXPECT_FALSE(IM::IsTouchToCanvas[0].isTouch) << "the finger is off the UI";
  EXPECT_TRUE(IM::IsTouchBanRect[0].isTouch) << "the ban is not tested again";
  // RelieveBan writes the ban's state over the canvas record, which turns true here although the
  // finger is at (1000, 540).
  IM::RelieveBan();
  EXPECT_TRUE(IM::IsTouchToCanvas[0].isTouch) << "the ban decides";
  engine::Input::Inject::TouchEnd(2, kOffUi);
  Frame();
  EXPECT_EQ(IM::IsTouchBanRect[0].touchId, -1);
  // A new touch off the UI takes no ban.
  engine::Runtime::RunFrames(1);
  engine::Input::Inject::TouchBegin(6, kOffUi);
  Frame();
  EXPECT_FALSE(IM::IsTouchBanRect[0].isTouch);
  EXPECT_EQ(IM::IsTouchBanRect[0].touchId, -1);
}

TEST_F(TouchHelper, TheJoystickIsHeldByItsFingerAndFreedWhenItLifts) {
  engine::Input::Inject::TouchBegin(1, kOffUi);
  // The stick's finger comes second and has an id unlike its position, so a record that stored the
  // list index or the first finger would be caught.
  engine::Input::Inject::TouchBegin(8, kOnStick);
  Frame();
  EXPECT_TRUE(IM::IsTouchJoystick.isTouch);
  EXPECT_EQ(IM::IsTouchJoystick.touchId, 8);
  EXPECT_EQ(IM::IsTouchInLimitArea(canvas, kOnStick, "Joystick"), "Joystick");
  // The panel is hit here but lacks the tag, and the result is an empty string, the same as for no
  // match.
  EXPECT_EQ(IM::IsTouchInLimitArea(canvas, kOnUi, "Joystick"), "");
  engine::Input::Inject::TouchMove(8, kOffUi);
  Frame();
  EXPECT_EQ(IM::IsTouchJoystick.touchId, 8) << "held while the finger is down";
  engine::Input::Inject::TouchEnd(8, kOffUi);
  Frame();
  EXPECT_FALSE(IM::IsTouchJoystick.isTouch);
  EXPECT_EQ(IM::IsTouchJoystick.touchId, -1);
}

TEST_F(TouchHelper, ThePointerIsTrackedFromTheScreenCentre) {
  Phone(false);
  auto* eye = engine::SceneObject::Create("MainCamera");
  auto* camera = eye->Add<engine::Camera>();
  camera->main = true;
  // Half the view's height is 5.4 units for 540 pixels, so 100 pixels make one world unit. That
  // gives the round numbers expected below.
  camera->orthographicSize = 5.4f;
  auto* helper = engine::SceneObject::Create("Input")->Add<InputManager>();
  auto* follower = engine::SceneObject::Create("Follower");
  helper->testObj = follower;
  engine::Input::Inject::PointerMove({100, 1000});
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(helper->screenPos, (engine::Vector2{0, 0})) << "nothing before Init";
  helper->Init();
  EXPECT_EQ(IM::instance.Get(), helper);
  engine::Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(helper->screenRate, 1);
  // Positions count from the screen's centre: 100 - 960 = -860 and 1000 - 540 = 460. Divided by
  // 100 they give the world position (-8.6, 4.6), to which the follower is moved as well.
  EXPECT_EQ(helper->screenPos, (engine::Vector2{-860, 460}));
  EXPECT_NEAR(helper->mousePos.x, -8.6f, 1e-5);
  EXPECT_NEAR(helper->mousePos.y, 4.6f, 1e-5);
  EXPECT_NEAR(follower->GetTransform().Position().x, -8.6f, 1e-5);
  // Unclamped this would be (-1010, 1460); each axis is limited to half the screen, 960 and 540.
  engine::Input::Inject::PointerMove({-50, 2000});
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(helper->screenPos, (engine::Vector2{-960, 540})) << "clamped to the screen's edge";
  EXPECT_EQ(IM::DeltaPosition().x, engine::Input::Axis("Mouse X"));

  // Having no object counts as prohibited, the same as an object tagged MoveArea; an object with
  // another tag is let through.
  EXPECT_TRUE(IM::IsProhibitPenetrationToGround(nullptr));
  eye->SetTag("MoveArea");
  EXPECT_TRUE(IM::IsProhibitPenetrationToGround(eye));
  eye->SetTag("Other");
  EXPECT_FALSE(IM::IsProhibitPenetrationToGround(eye));
}

}  // namespace
