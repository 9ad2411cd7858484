// Input state for the current frame and the injection of platform input. Injected events are applied
// in order at the next input phase, and routed to widgets as they are applied, so a press and a
// release injected together make a tap within one phase. With a phone identity ("android", "ios")
// the mouse queries follow the first touch.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/MathTypes.h"

namespace engine {

// Integer values are what scripts pass.
enum class KeyCode : int {
  None = 0, Backspace = 8, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
};
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Applied in order at the next input phase.
  struct Inject {
    static void PointerDown(int button, Vector2 pos);
    static void PointerUp(int button, Vector2 pos);
    static void PointerMove(Vector2 pos);
    // Notches; positive scrolls up.
    static void Wheel(float delta);
    static void TouchBegin(int finger, Vector2 pos);
    static void TouchMove(int finger, Vector2 pos);
    static void TouchEnd(int finger, Vector2 pos);
    static void TouchCancel(int finger, Vector2 pos);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
  };

  static Vector2 MousePosition();
  // Pressed or released in this frame.
  static bool MouseButtonDown(int button);
  static bool MouseButtonUp(int button);
  // Held.
  static bool MouseButton(int button);
  // "Mouse X", "Mouse Y": this frame's pointer movement in pixels x 0.1; "Mouse ScrollWheel": wheel
  // notches x 0.1. Unknown names give 0.
  static float Axis(std::string_view name);
  // A touch stays listed in the frame it ends.
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool KeyDown(KeyCode key);
  static bool KeyUp(KeyCode key);
  static bool Key(KeyCode key);

  // Runs in the input phase: starts the frame's state and applies the queue.
  static void BeginFrame();
  // Forgets all state and pending input (tests).
  static void Reset();
};

}  // namespace engine
