/*
 * Turns injected platform events into the input state of one frame. The Inject calls just append
 * to a queue; BeginFrame resets the per-frame values, takes the queue and passes each event to
 * Apply, which updates the shared InputState first and then tells PointerRouter, so widget
 * handlers already see the new state. The query methods read that state, and on a mobile device
 * the mouse queries read the values driven by the primary touch instead of the real mouse.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <set>

#include "engine/platform/Device.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

namespace {

enum class Kind { Down, Up, Move, Wheel, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp };

struct Pending {
  Kind kind;
  int id = 0;
  Vector2 pos;
  float value = 0;
};

// The sets down, up, keysDown and keysUp and the delta fields last for one frame, while held,
// keysHeld and the positions carry over from frame to frame.
struct InputState {
  std::vector<Pending> queue;
  Vector2 mouse;
  Vector2 mouseDelta;
  float wheel = 0;
  std::set<int> held, down, up;
  std::set<int> keysHeld, keysDown, keysUp;
  std::vector<Touch> touches;
  // The mouse as the first touch drives it under phone identities.
  int primary = -1;
  Vector2 touchMouse, touchDelta;
  bool touchDown = false, touchUp = false, touchHeld = false;
};

// Built on first use, so callers need no setup step before injecting or querying.
InputState& S() {
  static InputState s;
  return s;
}

void Queue(Kind kind, int id, Vector2 pos, float value = 0) { S().queue.push_back({kind, id, pos, value}); }

// Skips ended and canceled entries, which stay listed until the next BeginFrame. A finger that
// lifts and lands again within one phase therefore gets a second entry instead of reviving the
// finished one.
Touch* FindTouch(int finger) {
  for (auto& t : S().touches)
    if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void Apply(const Pending& e) {
  InputState& s = S();
  switch (e.kind) {
    case Kind::Down:
      // Adds to the delta before the position is overwritten. Moves from 10 to 14 and then to 20
      // in one frame add 4 and 6, giving 10.
      s.mouseDelta = s.mouseDelta + (e.pos - s.mouse);
      s.mouse = e.pos;
      s.held.insert(e.id);
      s.down.insert(e.id);
      // Mouse buttons use negative pointer ids, so button 0 is -1 and button 2 is -3. Touches pass
      // their finger id unchanged, which keeps the two apart as long as finger ids are not
      // negative.
      PointerRouter::Press(-1 - e.id, e.id, e.pos);
      break;
    case Kind::Up:
      s.mouseDelta = s.mouseDelta + (e.pos - s.mouse);
      s.mouse = e.pos;
      s.held.erase(e.id);
      s.up.insert(e.id);
      PointerRouter::Release(-1 - e.id, e.pos);
      break;
    case Kind::Move:
      s.mouseDelta = s.mouseDelta + (e.pos - s.mouse);
      s.mouse = e.pos;
      // A move goes out once for each held button, since each is a pointer of its own. With no
      // button held it goes out under -1, the id of button 0.
      for (int b : s.held) PointerRouter::Move(-1 - b, e.pos);
      if (s.held.empty()) PointerRouter::Move(-1, e.pos);
      break;
    case Kind::Wheel:
      s.wheel += e.value;
      PointerRouter::Scroll(s.mouse, {0, e.value});
      break;
    case Kind::TouchBegin: {
      if (FindTouch(e.id)) break;  // a finger already down
      s.touches.push_back({e.id, e.pos, {}, TouchPhase::Began});
      // The first finger down becomes primary and drives the emulated mouse. Later fingers don't
      // take over when it lifts; the next TouchBegin after that does.
      if (s.primary < 0) {
        s.primary = e.id;
        s.touchDelta = s.touchDelta + (e.pos - s.touchMouse);
        s.touchMouse = e.pos;
        s.touchDown = s.touchHeld = true;
      }
      PointerRouter::Press(e.id, 0, e.pos);
      break;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.id);
      if (!t) break;
      t->deltaPosition = t->deltaPosition + (e.pos - t->position);
      t->position = e.pos;
      // A touch that begins and moves in the same frame stays Began, so a script polling once per
      // frame still sees its start.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (e.id == s.primary) {
        s.touchDelta = s.touchDelta + (e.pos - s.touchMouse);
        s.touchMouse = e.pos;
      }
      PointerRouter::Move(e.id, e.pos);
      break;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t) break;
      t->deltaPosition = t->deltaPosition + (e.pos - t->position);
      t->position = e.pos;
      // The entry is marked rather than removed, so this frame's queries can still report the end;
      // BeginFrame drops it next time.
      t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      if (e.id == s.primary) {
        s.touchDelta = s.touchDelta + (e.pos - s.touchMouse);
        s.touchMouse = e.pos;
        s.touchUp = true;
        s.touchHeld = false;
        s.primary = -1;
      }
      PointerRouter::Release(e.id, e.pos, e.kind == Kind::TouchCancel);
      break;
    }
    case Kind::KeyDown:
      // A repeated KeyDown while the key is held leaves keysDown alone, so key repeat doesn't
      // count as a new press.
      if (s.keysHeld.insert(e.id).second) s.keysDown.insert(e.id);
      if (e.id == static_cast<int>(KeyCode::Return)) PointerRouter::Submit();
      break;
    case Kind::KeyUp:
      // A KeyUp for a key that wasn't held is ignored.
      if (s.keysHeld.erase(e.id)) s.keysUp.insert(e.id);
      break;
  }
}

}  // namespace

void Input::Inject::PointerDown(int button, Vector2 pos) { Queue(Kind::Down, button, pos); }
void Input::Inject::PointerUp(int button, Vector2 pos) { Queue(Kind::Up, button, pos); }
void Input::Inject::PointerMove(Vector2 pos) { Queue(Kind::Move, 0, pos); }
void Input::Inject::Wheel(float delta) { Queue(Kind::Wheel, 0, {}, delta); }
void Input::Inject::TouchBegin(int finger, Vector2 pos) { Queue(Kind::TouchBegin, finger, pos); }
void Input::Inject::TouchMove(int finger, Vector2 pos) { Queue(Kind::TouchMove, finger, pos); }
void Input::Inject::TouchEnd(int finger, Vector2 pos) { Queue(Kind::TouchEnd, finger, pos); }
void Input::Inject::TouchCancel(int finger, Vector2 pos) { Queue(Kind::TouchCancel, finger, pos); }
void Input::Inject::KeyDown(KeyCode key) { Queue(Kind::KeyDown, static_cast<int>(key), {}); }
void Input::Inject::KeyUp(KeyCode key) { Queue(Kind::KeyUp, static_cast<int>(key), {}); }

void Input::BeginFrame() {
  InputState& s = S();
  s.down.clear();
  s.up.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  s.mouseDelta = {};
  s.wheel = 0;
  s.touchDown = s.touchUp = false;
  s.touchDelta = {};
  // Touches that ended last frame go first; the survivors then start as Stationary with no
  // movement, until an event in this frame changes them.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Events injected by handlers run in the next frame.
  auto queue = std::move(s.queue);
  // A moved-from vector has no guaranteed content, so it is emptied before handlers can inject
  // into it. Looping over the local copy also keeps the iteration valid while they do.
  s.queue.clear();
  for (const auto& e : queue) Apply(e);
}

void Input::Reset() {
  S() = InputState{};
  PointerRouter::Reset();
}

Vector2 Input::MousePosition() { return Device::IsMobile() ? S().touchMouse : S().mouse; }

bool Input::MouseButtonDown(int button) {
  if (Device::IsMobile()) return button == 0 && S().touchDown;
  return S().down.count(button) > 0;
}

bool Input::MouseButtonUp(int button) {
  if (Device::IsMobile()) return button == 0 && S().touchUp;
  return S().up.count(button) > 0;
}

bool Input::MouseButton(int button) {
  if (Device::IsMobile()) return button == 0 && S().touchHeld;
  return S().held.count(button) > 0;
}

float Input::Axis(std::string_view name) {
  Vector2 delta = Device::IsMobile() ? S().touchDelta : S().mouseDelta;
  if (name == "Mouse X") return delta.x * 0.1f;
  // Pixels are scaled by 0.1, so a 30 pixel move gives 3.
  if (name == "Mouse Y") return delta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return S().wheel * 0.1f;
  return 0;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  // An index out of range gives a default Touch, whose phase is Began and finger id 0, so callers
  // should check TouchCount first.
  if (index < 0 || index >= TouchCount()) return {};
  return S().touches[static_cast<size_t>(index)];
}

bool Input::KeyDown(KeyCode key) { return S().keysDown.count(static_cast<int>(key)) > 0; }
bool Input::KeyUp(KeyCode key) { return S().keysUp.count(static_cast<int>(key)) > 0; }
bool Input::Key(KeyCode key) { return S().keysHeld.count(static_cast<int>(key)) > 0; }

}  // namespace engine
