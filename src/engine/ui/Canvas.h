// Canvases: the roots of UI trees. A root canvas follows the screen: its rect is screen size / scale,
// set on creation and again in every layout phase. Overlay canvases take screen pixels as world
// units with the root centred on the screen; camera canvases stand in front of an orthographic
// camera at the plane distance.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"

namespace engine {

class Camera;

// Integer values are what scripts pass; keep the order.
enum class RenderMode : int { Overlay = 0, Camera = 1 };
enum class ScaleMode : int { ConstantFactor = 0, ReferenceSize = 1 };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::Overlay;
  Ref<Camera> camera;
  float planeDistance = 100;
  ScaleMode scaleMode = ScaleMode::ConstantFactor;
  float scaleFactor = 1;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height
  bool overrideSorting = false;
  int sortingOrder = 0;

  bool IsRoot() const;
  // The root canvas of this one's tree (itself when it is a root).
  Canvas* RootCanvas() const;
  // The scale in use: the constant factor, or 2^lerp(log2(w / refW), log2(h / refH), match).
  float Scale() const;
  // The sort order that decides what lies on top: its own when it is a root or overrides sorting,
  // else its parent canvas's.
  int EffectiveSortOrder() const;
  // The camera of a camera-mode root (null for overlay canvases or when none is set).
  Camera* EffectiveCamera() const;

  // Fits the root to the screen; nested canvases keep their rects.
  void FitToScreen();

  // Applies pending layout and the screen fit at once.
  static void ForceUpdate();

  void OnCreate() override;
  static void Register();

  Canvas();
  ~Canvas() override;
  // Every canvas in existence, in creation order (template objects included).
  static const std::vector<Canvas*>& All();
  // Fits every live root canvas to the screen.
  static void FitRoots();
};

}  // namespace engine
