// Puts the widget layer in place: registers every widget type and its fields with the component
// registry, plugs the input, layout and immediate-mode steps into the frame phases (once per
// process; hooks survive Runtime::Reset), and sets the tree dump's off-screen test. Safe to call any
// number of times; the client and the tests call it before building UI from templates.
#pragma once

namespace engine {

class SceneObject;

class UiSystem {
 public:
  static void Install();
  // Forgets pending input, pointer and immediate-mode state, then installs.
  static void ResetForTests();
  // Whether the object's rect lies wholly outside the screen.
  static bool Offscreen(const SceneObject& object);
};

}  // namespace engine
