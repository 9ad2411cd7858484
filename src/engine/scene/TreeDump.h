// A text picture of the live tree for end-to-end tests and the demo: what a player would see.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

class TreeDump {
 public:
  // `scene "<name>"`, the scene's objects, then `survivors` and theirs; one line per object active in
  // the hierarchy (all objects with includeInactive, inactive ones marked ` inactive`), indented two
  // spaces per depth, holding the name and each component's description.
  static std::string Text(bool includeInactive = false);
  // The canvas layer supplies the screen test; without one nothing is reported off screen.
  static void SetOffscreenTest(std::function<bool(const SceneObject&)> test);
  // At most 3 decimals, no trailing zeros, "-0" printed as "0".
  static std::string Number(double value);
};

}  // namespace engine
