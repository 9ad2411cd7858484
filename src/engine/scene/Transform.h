// Placement of a scene object: local position, rotation and scale, and an optional UI rectangle in
// the usual anchor model. World values are computed on demand in one fixed order of evaluation, so
// the same tree always yields bit-identical floats.
#pragma once

#include <array>

#include "engine/base/MathTypes.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };
enum class RectEdge { Left, Right, Bottom, Top };

// A 3x3 linear part and a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t;
  Vector3 Apply(Vector3 p) const;
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner_; }
  Transform* Parent() const;

  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return rotation_; }
  void SetLocalRotation(Quaternion q) { rotation_ = q; }
  Vector3 LocalEulerAngles() const { return rotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { rotation_ = Quaternion::Euler(degrees); }
  Vector3 LocalScale() const { return scale_; }
  void SetLocalScale(Vector3 s) { scale_ = s; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 LossyScale() const;

  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldMatrix().Inverse().Apply(world); }
  // Adds a rotation about the axis, in this object's own axes or in world axes.
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

  void SetParent(SceneObject* parent, bool keepWorld = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetLastSibling();
  void SetFirstSibling() { SetSiblingIndex(0); }

  // --- UI rectangle ---
  bool HasUiRect() const { return hasRect_; }
  // Gives the object a UI rect keeping its current local position.
  void SetUiRect();
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 AnchoredPosition() const { return anchored_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchored_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  // The rect's size: the anchors' span in the parent rect plus the size delta.
  Vector2 Size() const;
  // The rect in its own space: its lower-left corner relative to the pivot, and its size.
  Rect RectInSelf() const;
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Anchors the rect to one edge of its parent at an inset from it, with the given size along the
  // edge's axis.
  void SetInsetAndSize(RectEdge edge, float inset, float size);
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> WorldCorners() const;

  // Copies the placement values (not the parent) from another transform.
  void CopyValuesFrom(const Transform& other);

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(Rect parent) const;  // Amin + pivot x (Amax - Amin)

  SceneObject* owner_;
  Vector3 position_;  // for rect objects only z is used; x and y live in anchored_
  Quaternion rotation_;
  Vector3 scale_{1, 1, 1};
  bool hasRect_ = false;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_;
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
