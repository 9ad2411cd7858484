/*
 * Turns the engine's mouse and touch state into positions, phases and over-the-UI flags. Init
 * stores the screen size that OnFrame then uses to derive the centred and world pointer positions.
 * The static queries branch on Phone(): on mobile they read the first two touches, elsewhere the
 * mouse stands in. IsTouchPointInCanvas writes the flags by which GetTouchPosition and
 * GetTouchDeltaPosition choose a finger, so it has to run before them. IsTouchPointInBanRect and
 * TouchEndedBanRect take and free the ban records, and RelieveBan copies a ban's flag back onto
 * the canvas flags.
 */
#include "hall_map/InputManager.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"

namespace bingo {

namespace {

bool Phone() { return engine::Device::IsMobile(); }

engine::Vector3 At(engine::Vector2 v) { return {v.x, v.y, 0}; }

engine::Vector3 Pointer() { return At(engine::Input::MousePosition()); }

// Reading a touch past the end of the list gives a default touch with finger 0, so the count comes
// first everywhere.
bool Has(int count) { return engine::Input::TouchCount() >= count; }

bool HitsAnything(const engine::Canvas* canvas, engine::Vector2 pos) {
  return !InputManager::IsPointerOverUIObject(canvas, pos).empty();
}

}  // namespace

void InputManager::Init() {
  instance = this;
  // OnFrame centres and clamps the pointer with these sizes, which hold until Init runs again.
  screenX = static_cast<float>(engine::Screen::Width());
  screenY = static_cast<float>(engine::Screen::Height());
}

void InputManager::OnFrame() {
  const engine::Vector2 m = engine::Input::MousePosition();
  engine::Camera* camera = engine::Camera::Main();
  // An orthographic size of 5.4 gives rate 1, and 10.8 gives 2. Without a main camera the last
  // rate stays and the eye below falls back to the origin.
  if (camera) screenRate = camera->orthographicSize / 5.4f;
  const float halfX = 0.5f * screenX;
  const float halfY = 0.5f * screenY;
  // Clamping happens after centring, so a pointer outside the window sticks to its edge: on a
  // 1920x1080 screen, (2000, 540) becomes (1040, 0) and then (960, 0).
  const float cx = std::clamp(m.x - halfX, -halfX, halfX);
  const float cy = std::clamp(m.y - halfY, -halfY, halfY);
  screenPos = {cx, cy};
  const engine::Vector3 eye = camera ? camera->GetTransform().Position() : engine::Vector3{};
  // At rate 1 a hundred pixels make one world unit, so cx = 960 lands 9.6 units right of the
  // camera; at rate 2 it lands 19.2 units away.
  mousePos = {eye.x + cx * screenRate / 100, eye.y + cy * screenRate / 100};
  if (testObj) testObj->GetTransform().SetPosition({mousePos.x, mousePos.y, 0});
}

// The flags go by place in the touch list, not by finger id, and are as old as the last
// IsTouchPointInCanvas call. With no touch, or with each one over the canvas, the result is the
// zero vector, which a caller can't tell from a touch at (0, 0).
engine::Vector3 InputManager::GetTouchPosition() {
  if (!IsTouchToCanvas[0].isTouch && Has(1)) return At(engine::Input::GetTouch(0).position);
  if (!IsTouchToCanvas[1].isTouch && Has(2)) return At(engine::Input::GetTouch(1).position);
  return {};
}

// Here touchId is a finger id, looked up in the first two touches; an id found in neither falls
// back to the mouse position.
engine::Vector3 InputManager::GetTouchPosition(int32_t touchId) {
  if (!Phone()) return Pointer();
  if (Has(1) && engine::Input::GetTouch(0).fingerId == touchId) return At(engine::Input::GetTouch(0).position);
  if (Has(2) && engine::Input::GetTouch(1).fingerId == touchId) return At(engine::Input::GetTouch(1).position);
  return Pointer();
}

engine::Vector3 InputManager::GetTouchDeltaPosition() {
  // A moving second finger takes precedence over the first. Its own delta is used unless it is
  // over the canvas, in which case the first finger's is.
  if (Has(2) && engine::Input::GetTouch(1).phase == engine::TouchPhase::Moved)
    return At(engine::Input::GetTouch(IsTouchToCanvas[1].isTouch ? 0 : 1).deltaPosition);
  if (!Has(1)) return {};
  // With the first finger over the canvas, only a second one can supply a delta, even if it is not
  // in the Moved phase; alone, the first gives zero.
  if (IsTouchToCanvas[0].isTouch) return Has(2) ? At(engine::Input::GetTouch(1).deltaPosition) : engine::Vector3{};
  return At(engine::Input::GetTouch(0).deltaPosition);
}

// touchId is a mouse button off mobile and an index into the touch list on mobile, where an index
// out of range answers false.
bool InputManager::GetTouchEvent(TouchEvent e, int32_t touchId) {
  if (!Phone()) {
    switch (e) {
      case TouchEvent::Down: return engine::Input::MouseButtonDown(touchId);
      case TouchEvent::Up: return engine::Input::MouseButtonUp(touchId);
      // With a mouse, Move means the button is held, whether or not the pointer moved; on mobile
      // it needs the Moved phase.
      case TouchEvent::Move: return engine::Input::MouseButton(touchId);
    }
    return false;
  }
  if (touchId < 0 || touchId >= engine::Input::TouchCount()) return false;
  const engine::TouchPhase phase = engine::Input::GetTouch(touchId).phase;
  switch (e) {
    case TouchEvent::Down: return phase == engine::TouchPhase::Began;
    case TouchEvent::Up: return phase == engine::TouchPhase::Ended;
    case TouchEvent::Move: return phase == engine::TouchPhase::Moved;
  }
  return false;
}

// Off mobile the id is 0 whatever the mouse does. On mobile the first touch wins when both are in
// the wanted phase, and -1 means that neither is.
int32_t InputManager::GetTouchId(TouchEvent e) {
  if (!Phone()) return 0;
  engine::TouchPhase wanted;
  if (e == TouchEvent::Down) {
    wanted = engine::TouchPhase::Began;
  } else if (e == TouchEvent::Up) {
    wanted = engine::TouchPhase::Ended;
  } else {
    // Move is not looked up by phase, so on mobile it gives -1.
    return -1;
  }
  if (Has(1) && engine::Input::GetTouch(0).phase == wanted) return engine::Input::GetTouch(0).fingerId;
  if (Has(2) && engine::Input::GetTouch(1).phase == wanted) return engine::Input::GetTouch(1).fingerId;
  return -1;
}

engine::Vector3 InputManager::GetTouchPoint() { return Phone() ? GetTouchPosition() : Pointer(); }

engine::Vector3 InputManager::GetFocusPoint() { return Phone() ? GetTouchPosition() : focusPos; }

void InputManager::IsTouchPointInCanvas(const engine::Canvas* canvas) {
  if (!Phone()) {
    const bool hit = HitsAnything(canvas, engine::Input::MousePosition());
    // Both records take the pointer's one hit, so readers of either finger get the same answer off
    // mobile.
    IsTouchToCanvas[0] = {hit, 0};
    IsTouchToCanvas[1] = {hit, 0};
    return;
  }
  for (int i = 0; i < 2; ++i) {
    if (Has(i + 1)) {
      const engine::Touch touch = engine::Input::GetTouch(i);
      IsTouchToCanvas[static_cast<size_t>(i)] = {HitsAnything(canvas, touch.position), touch.fingerId};
    }
  }
  // A lifted second finger must not leave its flag behind. With no touch at all the first record
  // stays as it was; the position and delta queries check the touch count too.
  if (!Has(2)) IsTouchToCanvas[1] = {false, -1};
}

std::vector<engine::HitResult> InputManager::IsPointerOverUIObject(const engine::Canvas* canvas,
                                                                   engine::Vector2 screenPosition) {
  // No canvas, or one without a HitTester on its object, counts as no hit.
  if (!canvas) return {};
  auto* tester = canvas->Object().Get<engine::HitTester>();
  return tester ? tester->HitList(screenPosition) : std::vector<engine::HitResult>{};
}

engine::HitResult InputManager::GetTouchRaycastResult(const engine::Canvas* canvas, engine::Vector2 screenPosition) {
  auto hits = IsPointerOverUIObject(canvas, screenPosition);
  return hits.empty() ? engine::HitResult{} : hits.front();
}

bool InputManager::IsPointerOverUIObject(engine::Vector2 position) { return !engine::HitTester::Collect(position).empty(); }

// Searches the whole hit list, so a tagged object behind others still counts. Returns the tag
// itself on a match and an empty string otherwise, which is why callers compare the result with
// the tag.
std::string InputManager::IsTouchInLimitArea(const engine::Canvas* canvas, engine::Vector2 screenPosition,
                                             const std::string& tag) {
  for (const auto& hit : IsPointerOverUIObject(canvas, screenPosition))
    if (hit.object && hit.object->Tag() == tag) return tag;
  return {};
}

void InputManager::IsTouchPointInBanRect(const engine::Canvas* canvas) {
  if (!Phone()) {
    const engine::Vector2 pointer = engine::Input::MousePosition();
    const bool hit = HitsAnything(canvas, pointer);
    IsTouchBanRect[0] = {hit, 0};
    IsTouchBanRect[1] = {hit, 0};
    IsTouchJoystick = {IsTouchInLimitArea(canvas, pointer, "Joystick") == "Joystick", 0};
    return;
  }
  // A record holding a finger id is left alone, so a finger that slides off the UI stays banned
  // until the id is released. While the id is -1, each call tests the touch afresh.
  auto takeBan = [&](size_t i, const engine::Touch& touch) {
    if (IsTouchBanRect[i].touchId != -1) return;
    IsTouchBanRect[i].isTouch = HitsAnything(canvas, touch.position);
    if (IsTouchBanRect[i].isTouch) IsTouchBanRect[i].touchId = touch.fingerId;
  };
  // The joystick is held by its flag, not its id: once the first finger takes it, the second is
  // not tested.
  auto takeJoystick = [&](const engine::Touch& touch) {
    if (IsTouchJoystick.isTouch) return;
    IsTouchJoystick.isTouch = IsTouchInLimitArea(canvas, touch.position, "Joystick") == "Joystick";
    if (IsTouchJoystick.isTouch) IsTouchJoystick.touchId = touch.fingerId;
  };
  if (Has(1)) {
    const engine::Touch first = engine::Input::GetTouch(0);
    takeBan(0, first);
    takeJoystick(first);
  }
  if (Has(2)) {
    const engine::Touch second = engine::Input::GetTouch(1);
    takeBan(1, second);
    takeJoystick(second);
    return;
  }
  IsTouchBanRect[1] = {false, -1};
}

void InputManager::TouchEndedBanRect() {
  if (!Phone()) {
    IsTouchBanRect[0].touchId = -1;
    IsTouchBanRect[1].touchId = -1;
    return;
  }
  const int count = engine::Input::TouchCount();
  for (int i = 0; i < 2; ++i) {
    TouchData& ban = IsTouchBanRect[static_cast<size_t>(i)];
    // Only the id is cleared; isTouch keeps its value until the next test in IsTouchPointInBanRect
    // overwrites it.
    if (ban.touchId != -1 && i < count && engine::Input::GetTouch(i).phase == engine::TouchPhase::Ended) ban.touchId = -1;
  }
  // The joystick is free again once the finger holding it is lifted.
  if (IsTouchJoystick.touchId != -1) {
    // Searches all touches by finger id, so the holder is found wherever it sits in the list.
    for (int i = 0; i < count; ++i) {
      const engine::Touch touch = engine::Input::GetTouch(i);
      if (touch.fingerId == IsTouchJoystick.touchId && touch.phase == engine::TouchPhase::Ended) {
        IsTouchJoystick = {false, -1};
        break;
      }
    }
  }
}

// Stops at the first pair with equal ids, so one call updates one finger at most. With canvas ids
// {3, 5} and ban ids {-1, 5}, finger 3 matches nothing and finger 5 takes the second ban's flag.
void InputManager::RelieveBan() {
  for (auto& finger : IsTouchToCanvas)
    for (const auto& ban : IsTouchBanRect)
      if (finger.touchId == ban.touchId) {
        finger.isTouch = ban.isTouch;
        return;
      }
}

engine::Vector3 InputManager::DeltaPosition() {
  if (Phone()) return GetTouchDeltaPosition();
  return {engine::Input::Axis("Mouse X"), engine::Input::Axis("Mouse Y"), 0};
}

// No object also answers true. Both tags are changeable statics, so reassigning one changes which
// objects match.
bool InputManager::IsProhibitPenetrationToGround(const engine::SceneObject* go) {
  return !go || go->Tag() == MoveArea || go->Tag() == RotationArea;
}

void InputManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // The component's entry stands for the whole registration: when it is found, the enumerations
  // are skipped as well.
  if (registry.Find("InputManager")) return;
  using C = InputManager;
  registry.Register<C>("InputManager", "Behaviour")
      .Field("screenPos", &C::screenPos)
      .Field("mousePos", &C::mousePos)
      .Field("screenX", &C::screenX)
      .Field("screenY", &C::screenY)
      .Field("screenRate", &C::screenRate)
      .Field("speed", &C::speed)
      .Field("testObj", &C::testObj)
      .Operation("Init", &C::Init);
  // These numbers repeat the enumerators' values in the header and have to change with them.
  registry.RegisterEnum<TouchEvent>({{"Down", 0}, {"Up", 1}, {"Move", 2}});
  registry.RegisterEnum<TouchAreaType>({{"Normal", 0}, {"MoveArea", 1}, {"RotationArea", 2}, {"UI", 3}});
}

// Covers the static fields only; screenRate and the other per-object values stay with their
// instance. A new static field needs its initial value repeated here.
void InputManager::ResetForTests() {
  instance = nullptr;
  MoveArea = "MoveArea";
  RotationArea = "RotationArea";
  TouchArea = TouchAreaType::Normal;
  focusPos = {};
  IsTouchToCanvas = {};
  IsTouchBanRect = {};
  IsTouchJoystick = {};
  IsCanCameraRatote = false;
}

}  // namespace bingo
