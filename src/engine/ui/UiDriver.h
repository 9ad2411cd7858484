// The tests' and the autoplay's hands: taps, drags, wheel turns, typing and choices by object path.
// A path is "Root/child/..." from a root of the current scene or the survivors; a segment "name[k]"
// picks the k-th child of that name (from 0), so copies of one template can be told apart. Outside a
// frame each operation injects its input and runs the frames it needs; inside a frame (the autoplay)
// it only injects, and the input applies at the next input phase. A failure returns false and logs
// an error that names the path and the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/MathTypes.h"

namespace engine {

class SceneObject;

class UiDriver {
 public:
  static SceneObject* Find(std::string_view path);
  // The centre of the object's rect on the screen.
  static std::optional<Vector2> ScreenCentre(const SceneObject& object);
  // Empty when a tap at the object's centre would reach it (the top hit there is the object or one
  // of its descendants); otherwise why not: "not found", "not active", "off screen", "covered by
  // <path>", "nothing to hit".
  static std::string WhyNotTappable(std::string_view path);

  // A press and a release in one input phase: touches under phone identities, the mouse otherwise.
  static bool Tap(std::string_view path);
  static bool Press(std::string_view path);
  static bool Release(std::string_view path);
  // Press at the centre, move by delta over `frames` frames, release in the frame after.
  static bool Drag(std::string_view path, Vector2 delta, int frames);
  static bool Wheel(std::string_view path, float notches);
  // Focuses the input field on the object and types the text into it.
  static bool Type(std::string_view path, std::string_view text);
  // Chooses a drop-down option.
  static bool Select(std::string_view path, int index);
  // The immediate-mode button of that caption reports a press in the next pass.
  static void PressGui(std::string caption);
  // Runs frames until the target is tappable (at most frameLimit), then taps it.
  static bool TapWhenReady(std::string_view path, int frameLimit);
};

}  // namespace engine
