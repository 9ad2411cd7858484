/*
 * Computes an object's placement from local values by walking up the parents, and writes world
 * values back by converting them into the parent's space. For UI rectangles, local x and y are
 * derived from the anchors, the pivot and the parent's rectangle, so LocalPosition and
 * SetLocalPosition hide which form is stored. World setters use the parent's placement at the time
 * of the call, so a parent must be placed before its children. Reparenting and sibling moves
 * transfer the owning pointers between lists held by the scene layer.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldState.h"

namespace engine {

Vector3 Affine::Apply(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

// The product applies o first and then this transform, which is why parents stand on the left in
// WorldMatrix.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  r.t = Apply(o.t);
  return r;
}

Affine Affine::Inverse() const {
  Affine r;
  // These are the signed cofactors of the first row; they give the determinant and, divided by it,
  // the first column of the inverse.
  float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (det == 0) {
    // A zero scale has no inverse; undo the translation only.
    r.t = -t;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0][0] = c00 * inv;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
  r.m[1][0] = c01 * inv;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
  r.m[2][0] = c02 * inv;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
  // Undoing p' = Mp + t gives p = M⁻¹p' - M⁻¹t, so the translation has to pass through the
  // inverted linear part before it is negated.
  Vector3 nt = {r.m[0][0] * t.x + r.m[0][1] * t.y + r.m[0][2] * t.z, r.m[1][0] * t.x + r.m[1][1] * t.y + r.m[1][2] * t.z,
                r.m[2][0] * t.x + r.m[2][1] * t.y + r.m[2][2] * t.z};
  r.t = -nt;
  return r;
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}

// A parent with a rectangle needs its own parent's size first, so this recurses through Size until
// an ancestor has no rectangle.
Rect Transform::ParentRect() const {
  Transform* p = Parent();
  if (!p || !p->hasRect_) return {};
  return p->RectInSelf();
}

// Finds the point in the parent's space from which anchored_ is measured. With a parent spanning x
// from -100 to 100, anchors 0 and 1 and pivot 0.25, it is -100 + 0.25 * 200 = -50.
Vector2 Transform::AnchorReference(Rect parent) const {
  Vector2 pmin = parent.min(), psize = parent.size();
  Vector2 amin = pmin + Vector2::Scale(anchorMin_, psize);
  Vector2 amax = pmin + Vector2::Scale(anchorMax_, psize);
  return amin + Vector2::Scale(pivot_, amax - amin);
}

Vector3 Transform::LocalPosition() const {
  if (!hasRect_) return position_;
  Vector2 p = AnchorReference(ParentRect()) + anchored_;
  return {p.x, p.y, position_.z};
}

// Inverse of LocalPosition. A rect stores only the offset from its current anchor reference, so
// changing the anchors, the pivot or the parent's size later moves the object.
void Transform::SetLocalPosition(Vector3 p) {
  if (!hasRect_) {
    position_ = p;
    return;
  }
  anchored_ = Vector2{p.x, p.y} - AnchorReference(ParentRect());
  position_.z = p.z;
}

Affine Transform::LocalMatrix() const {
  Affine a;
  const Quaternion& q = rotation_;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // The standard quaternion-to-matrix form, which yields a pure rotation only for a unit
  // quaternion.
  float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                   {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                   {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
  // Multiplying column j by s[j] applies the scale before the rotation, along the object's own
  // axes.
  float s[3] = {scale_.x, scale_.y, scale_.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * s[j];
  a.t = LocalPosition();
  return a;
}

Affine Transform::WorldMatrix() const {
  Affine local = LocalMatrix();
  Transform* p = Parent();
  return p ? p->WorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
  Transform* p = Parent();
  return p ? p->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 world) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
  Transform* p = Parent();
  return p ? p->Rotation() * rotation_ : rotation_;
}

void Transform::SetRotation(Quaternion world) {
  Transform* p = Parent();
  rotation_ = p ? p->Rotation().Inverse() * world : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// object sits under a non-uniformly scaled parent.
Vector3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? Vector3::Scale(p->LossyScale(), scale_) : scale_;
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about world axes, and SetRotation then converts the result back to local.
void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self)
    rotation_ = rotation_ * q;
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 e, Space space) {
  Quaternion q = Quaternion::Euler(e);
  if (space == Space::Self)
    rotation_ = rotation_ * q;
  else
    SetRotation(q * Rotation());
}

void Transform::SetParent(SceneObject* parent, bool keepWorld) {
  Runtime::AssertMainThread("Transform::SetParent");
  SceneObject& o = *owner_;
  if (parent == o.Parent()) return;
  // Moving under itself or a descendant would make a cycle, and the recursive parent walks would
  // never end.
  if (parent && (parent == &o || parent->IsDescendantOf(o))) {
    Log::Error("SetParent: " + o.Path() + " cannot move under its own subtree");
    return;
  }
  if (parent && parent->InWorld() != o.InWorld()) {
    Log::Error("SetParent: " + o.Path() + " cannot move between a template and the live tree");
    return;
  }
  if (!parent && !o.InWorld()) {
    Log::Error("SetParent: template object " + o.Path() + " cannot become a root");
    return;
  }
  // World values and activity must be read before the detach, while the old parent chain still
  // determines them.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  bool survivor = o.IsSurvivor();
  bool wasActive = o.ActiveInHierarchy();
  std::unique_ptr<SceneObject> owned = WorldAccess::Detach(o);
  if (!owned) return;
  WorldAccess::AttachChild(o, parent, std::move(owned), survivor);
  if (keepWorld) {
    SetRotation(wr);
    Transform* p = Parent();
    if (p) {
      // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 3 becomes a
      // local 2. On an axis where the parent's scale is zero no local value could do this, so the
      // old one stays.
      Vector3 ps = p->LossyScale();
      scale_ = {ps.x != 0 ? ws.x / ps.x : scale_.x, ps.y != 0 ? ws.y / ps.y : scale_.y,
                ps.z != 0 ? ws.z / ps.z : scale_.z};
    } else {
      scale_ = ws;
    }
    SetPosition(wp);
  }
  // Runs last so that enable and disable steps see the final parent and placement.
  WorldAccess::RefreshActivity(o, wasActive);
}

int Transform::SiblingIndex() const {
  SceneObject* p = owner_->Parent();
  if (p) {
    for (int i = 0; i < p->ChildCount(); ++i)
      if (p->Child(i) == owner_) return i;
    return 0;
  }
  if (auto* list = WorldAccess::RootListOf(*owner_))
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  SceneObject* p = owner_->Parent();
  auto* list = p ? &WorldAccess::Children(*p) : WorldAccess::RootListOf(*owner_);
  if (!list || list->empty()) return;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  // The owning pointer is moved out first, since erasing it in place would destroy the object. As
  // erasing closes the gap, `to` is the final index: moving A to 2 in [A, B, C] gives [B, C], then
  // [B, C, A].
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(owned));
}

// Relies on SetSiblingIndex clamping the index to the last position.
void Transform::SetLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetUiRect() {
  if (hasRect_) return;
  Vector3 p = position_;
  // The flag is set first so that SetLocalPosition takes the rect branch and turns the old x and y
  // into an anchored offset.
  hasRect_ = true;
  SetLocalPosition(p);
}

// Coinciding anchors make the span zero, so the size delta is the whole size. Anchors 0 and 1 in a
// parent 200 wide with a delta of -20 give 180.
Vector2 Transform::Size() const {
  Rect p = ParentRect();
  Vector2 span = Vector2::Scale(anchorMax_ - anchorMin_, p.size());
  return span + sizeDelta_;
}

Rect Transform::RectInSelf() const {
  Vector2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 Transform::OffsetMin() const { return anchored_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 Transform::OffsetMax() const { return anchored_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place: the size shrinks by the
// offset, and the pivot shifts by the share of it that keeps OffsetMax unchanged.
void Transform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - OffsetMin();
  sizeDelta_ = sizeDelta_ - offset;
  anchored_ = anchored_ + Vector2::Scale(offset, Vector2{1, 1} - pivot_);
}

void Transform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - OffsetMax();
  sizeDelta_ = sizeDelta_ + offset;
  anchored_ = anchored_ + Vector2::Scale(offset, pivot_);
}

void Transform::SetInsetAndSize(RectEdge edge, float inset, float size) {
  int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float a = end ? 1.0f : 0.0f;
  anchorMin_[axis] = a;
  anchorMax_[axis] = a;
  sizeDelta_[axis] = size;
  // The anchored position locates the pivot, not the edge. For Right with inset 10, size 80 and
  // pivot 0.5 it is -10 - 40 = -50, which puts the right edge at -10. The other axis keeps its
  // values.
  anchored_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
}

std::array<Vector3, 4> Transform::WorldCorners() const {
  Rect r = RectInSelf();
  Affine w = WorldMatrix();
  return {w.Apply({r.xMin(), r.yMin(), 0}), w.Apply({r.xMin(), r.yMax(), 0}), w.Apply({r.xMax(), r.yMax(), 0}),
          w.Apply({r.xMax(), r.yMin(), 0})};
}

// Copies the stored fields raw, so a rect copied under a parent of another size can end up at a
// different local position.
void Transform::CopyValuesFrom(const Transform& o) {
  position_ = o.position_;
  rotation_ = o.rotation_;
  scale_ = o.scale_;
  hasRect_ = o.hasRect_;
  anchorMin_ = o.anchorMin_;
  anchorMax_ = o.anchorMax_;
  pivot_ = o.pivot_;
  anchored_ = o.anchored_;
  sizeDelta_ = o.sizeDelta_;
}

}  // namespace engine
