// Automatic layout: size queries over an object's layout sources, the explicit LayoutElement, and the
// column, row and grid groups. A group re-applies when what it reads changes (its children, their
// active and ignore flags, their sizes, its own rect and settings), in the layout phase of the frame
// of the change, so positions are ready before the next frame's updates; Canvas::ForceUpdate applies
// at once. Between changes children may be moved freely (a tween on a laid-out child keeps working).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutSource.h"
#include "engine/base/MathTypes.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

class SceneObject;

class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
  bool IgnoreLayout() const override { return ignoreLayout; }

  static void Register();
};

class Layout {
 public:
  // Among the enabled sources on the object, the highest priority that sets a value (>= 0) wins; among
  // equal priorities the larger value. Unset min and preferred sizes are 0, unset flexible sizes 0;
  // the preferred size is never below the min size.
  static float MinWidth(const SceneObject& rect);
  static float PreferredWidth(const SceneObject& rect);
  static float FlexibleWidth(const SceneObject& rect);
  static float MinHeight(const SceneObject& rect);
  static float PreferredHeight(const SceneObject& rect);
  static float FlexibleHeight(const SceneObject& rect);
  static float MinSize(const SceneObject& rect, int axis);
  static float PreferredSize(const SceneObject& rect, int axis);
  static float FlexibleSize(const SceneObject& rect, int axis);
  static bool Ignored(const SceneObject& rect);

  // Makes the groups on the object and its parent re-apply at the next layout pass.
  static void MarkDirty(const SceneObject& rect);
  // Applies every group whose inputs changed, parents before children.
  static void ApplyPending();
};

struct Padding {
  int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public LayoutSource {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The children the group places: active, with a rect, not ignored, in sibling order.
  std::vector<SceneObject*> Children() const;
  // Places the children now.
  virtual void Apply() = 0;

  LayoutGroup();
  ~LayoutGroup() override;
  void OnEnable() override { dirty = true; }

  // Inputs as of the last Apply; the layout pass re-applies when they differ.
  std::vector<double> applied;
  bool dirty = true;
  virtual void Signature(std::vector<double>& out) const;
  static void Register();
};

class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void Apply() override;
  void CalculateHorizontal() override {}
  float MinWidth() const override { return Total(0, 0); }
  float PreferredWidth() const override { return Total(0, 1); }
  float FlexibleWidth() const override { return Total(0, 2); }
  float MinHeight() const override { return Total(1, 0); }
  float PreferredHeight() const override { return Total(1, 1); }
  float FlexibleHeight() const override { return Total(1, 2); }
  void Signature(std::vector<double>& out) const override;

 protected:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}
  // which: 0 min, 1 preferred, 2 flexible.
  float Total(int axis, int which) const;
  void ChildSizes(SceneObject& child, int axis, float& min, float& pref, float& flex) const;
  bool vertical_;
};

// Children from the top down.
class ColumnLayout : public LinearLayout {
 public:
  ColumnLayout() : LinearLayout(true) {}
  static void Register();
};

// Children from the left to the right.
class RowLayout : public LinearLayout {
 public:
  RowLayout() : LinearLayout(false) {}
  static void Register();
};

enum class GridCorner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayout : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Apply() override;
  float MinWidth() const override { return PreferredWidth(); }
  float PreferredWidth() const override;
  float MinHeight() const override { return PreferredHeight(); }
  float PreferredHeight() const override;
  void Signature(std::vector<double>& out) const override;
  // Columns and rows in use for n children at the current width.
  void Grid(int n, int& columns, int& rows) const;
  static void Register();
};

}  // namespace engine
