// Opacity and interaction switches for a subtree. Groups multiply down the tree until one that
// ignores its parents.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksHits = true;
  bool ignoreParentGroups = false;

  // Over the enabled groups from the object up to the first that ignores its parents.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksHitsAt(const SceneObject& object);

  static void Register();
};

}  // namespace engine
