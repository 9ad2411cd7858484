/*
 * Checks transform arithmetic against values worked out by hand: composing parent and local
 * values, reparenting, cloning under a new parent, sibling order and the anchor model of UI rects.
 * Both fixture names are aliases of EngineWorld, so they share its set-up and log and serve only
 * to group the tests. Results of rotation or division are compared through ExpectNear, while
 * simple sums are compared exactly. Most tests set local values on a small hierarchy and then read
 * the world side, or the other way round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineWorld.h"

namespace {

using engine::Placement;
using engine::Quaternion;
using engine::RectEdge;
using engine::SceneObject;
using engine::Space;
using engine::Vector2;
using engine::Vector3;

using TransformMath = testsupport::EngineWorld;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformMath, WorldPositionComposesParentsAndRoundTrips) {
  auto* parent = SceneObject::Create("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  auto* child = SceneObject::Create("child", parent);
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), the turn by
  // 90 about z gives (0, 2, 0), and adding the parent's position gives (10, 2, 0).
  ExpectNear(child->GetTransform().Position(), {10, 2, 0});
  // The same inputs give bit-identical results.
  EXPECT_EQ(child->GetTransform().Position(), child->GetTransform().Position());
  ExpectNear(parent->GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  child->GetTransform().SetPosition({10, 6, 0});
  // The same steps undone in reverse: (10, 6, 0) less the parent's position is (0, 6, 0), turned
  // back it is (6, 0, 0), and halved (3, 0, 0).
  ExpectNear(child->GetTransform().LocalPosition(), {3, 0, 0});
  // Negative scale is kept as it is.
  child->GetTransform().SetLocalScale({-1, 1, 1});
  EXPECT_EQ(child->GetTransform().LocalScale().x, -1);
}

TEST_F(TransformMath, EulerAnglesRoundTrip) {
  // The angles read back lie in 0 to 360, so 270 and 300 must not return as -90 and -60.
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 30}, {0, 0, 270}, {10, 20, 30}, {45, 300, 15}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    ExpectNear(back, e, 1e-3f);
  }
}

TEST_F(TransformMath, RotateInLocalAndWorldAxes) {
  auto* parent = SceneObject::Create("parent");
  parent->GetTransform().SetLocalEulerAngles({180, 0, 0});
  auto* self = SceneObject::Create("self", parent);
  auto* world = SceneObject::Create("world", parent);
  self->GetTransform().Rotate({0, 0, 1}, 10, Space::Self);
  world->GetTransform().Rotate({0, 0, 1}, 10, Space::World);
  EXPECT_NEAR(self->GetTransform().LocalEulerAngles().z, 10, 1e-3);
  // The parent flips z, so a world turn is the opposite turn locally.
  EXPECT_NEAR(world->GetTransform().LocalEulerAngles().z, 350, 1e-3);
}

// With world values kept, the local ones are recomputed: (10 - 100) / 2 = -45, (10 - 50) / 2 =
// -20, and the scale becomes 1 / 2 in x and y. With local values kept, the object moves in the
// world: 100 + 2 x 10 = 120 and 50 + 2 x 10 = 70.
TEST_F(TransformMath, ReparentKeepingWorldOrLocalValues) {
  auto* parent = SceneObject::Create("parent");
  parent->GetTransform().SetLocalPosition({100, 50, 0});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  auto* keepWorld = SceneObject::Create("keepWorld");
  auto* keepLocal = SceneObject::Create("keepLocal");
  for (auto* o : {keepWorld, keepLocal}) o->GetTransform().SetLocalPosition({10, 10, 0});
  keepWorld->GetTransform().SetParent(parent, true);
  keepLocal->GetTransform().SetParent(parent, false);
  ExpectNear(keepWorld->GetTransform().LocalPosition(), {-45, -20, 0});
  ExpectNear(keepWorld->GetTransform().Position(), {10, 10, 0});
  ExpectNear(keepWorld->GetTransform().LocalScale(), {0.5f, 0.5f, 1});
  ExpectNear(keepLocal->GetTransform().LocalPosition(), {10, 10, 0});
  ExpectNear(keepLocal->GetTransform().Position(), {120, 70, 0});
}

TEST_F(TransformMath, ClonePlacementKeepsLocalOrWorld) {
  auto* a = SceneObject::Create("A");
  a->GetTransform().SetLocalPosition({100, 0, 0});
  auto* source = SceneObject::Create("item", a);
  source->GetTransform().SetLocalPosition({5, 0, 0});
  auto* b = SceneObject::Create("B");
  b->GetTransform().SetLocalPosition({0, 20, 0});
  b->GetTransform().SetLocalScale({2, 2, 2});
  auto* local = engine::Clone(*source, b, Placement::KeepLocal);
  // The source stands at 100 + 5 = 105 in the world. Under B that needs a local x of 105 / 2 =
  // 52.5 and a local y of (0 - 20) / 2 = -10, and a local scale of 0.5 to cancel B's 2.
  auto* world = engine::Clone(*source, b, Placement::KeepWorld);
  EXPECT_EQ(local->Name(), "item(Clone)");
  ExpectNear(local->GetTransform().LocalPosition(), {5, 0, 0});
  ExpectNear(local->GetTransform().LocalScale(), {1, 1, 1});
  ExpectNear(world->GetTransform().LocalPosition(), {52.5f, -10, 0});
  ExpectNear(world->GetTransform().Position(), {105, 0, 0});
  ExpectNear(world->GetTransform().LossyScale(), {1, 1, 1});
}

TEST_F(TransformMath, SiblingOrder) {
  auto* p = SceneObject::Create("p");
  auto* a = SceneObject::Create("a", p);
  SceneObject::Create("b", p);
  auto* c = SceneObject::Create("c", p);
  // The order goes from a, b, c to c, a, b, and with a moved last to c, b, a.
  c->GetTransform().SetSiblingIndex(0);
  a->GetTransform().SetLastSibling();
  EXPECT_EQ(p->Child(0)->Name(), "c");
  EXPECT_EQ(p->Child(1)->Name(), "b");
  EXPECT_EQ(p->Child(2)->Name(), "a");
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 2);
}

TEST_F(TransformMath, SetParentRefusesItsOwnSubtree) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b", a);
  // Accepting this would make a cycle, with each object the other's parent. The call changes
  // nothing and logs the refusal.
  a->GetTransform().SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(log.Contains("own subtree"));
}

using UiRect = testsupport::EngineWorld;

TEST_F(UiRect, AnchorModelGivesSizePositionOffsetsAndCorners) {
  auto* parent = SceneObject::Create("parent", nullptr, true);
  auto& pt = parent->GetTransform();
  pt.SetSizeDelta({200, 100});
  auto* child = SceneObject::Create("child", parent, true);
  auto& t = child->GetTransform();
  t.SetAnchorMin({0, 0.5f});
  t.SetAnchorMax({0, 1});
  t.SetPivot({0, 1});
  t.SetAnchoredPosition({10, -5});
  t.SetSizeDelta({50, 20});
  EXPECT_EQ(pt.Size(), (Vector2{200, 100}));  // a root rect keeps its own size
  // Width is the anchor span 0 plus 50. Height is half the parent's 100 plus 20, so 70.
  EXPECT_EQ(t.Size(), (Vector2{50, 70}));
  // The parent's rect runs from (-100, -50) to (100, 50) around its central pivot. The anchors
  // meet the pivot at (-100, 50), and adding the anchored position (10, -5) gives (-90, 45).
  EXPECT_EQ(t.LocalPosition(), (Vector3{-90, 45, 0}));
  EXPECT_EQ(t.RectInSelf(), (engine::Rect{0, -70, 50, 70}));
  // Offsets are measured from the anchors: min is the anchored position less sizeDelta x pivot,
  // (10 - 0, -5 - 20), and max adds sizeDelta x (1 - pivot), (10 + 50, -5 + 0).
  EXPECT_EQ(t.OffsetMin(), (Vector2{10, -25}));
  EXPECT_EQ(t.OffsetMax(), (Vector2{60, -5}));
  // Corners run from bottom left to top left, top right and bottom right.
  auto corners = t.WorldCorners();
  EXPECT_EQ(corners[0], (Vector3{-90, -25, 0}));
  EXPECT_EQ(corners[1], (Vector3{-90, 45, 0}));
  EXPECT_EQ(corners[2], (Vector3{-40, 45, 0}));
  EXPECT_EQ(corners[3], (Vector3{-40, -25, 0}));
  // Local position and anchored position are two views of one value.
  t.SetLocalPosition({-80, 40, 3});
  EXPECT_EQ(t.AnchoredPosition(), (Vector2{20, -10}));
  EXPECT_EQ(t.LocalPosition().z, 3);
  // Offsets move the edges.
  t.SetOffsetMax({70, 0});
  EXPECT_EQ(t.OffsetMax(), (Vector2{70, 0}));
  // Moving the max edge leaves the min edge in place, so sizeDelta and anchored position change
  // together: the height part goes from 20 to 30.
  EXPECT_EQ(t.OffsetMin(), (Vector2{20, -30}));
}

TEST_F(UiRect, InsetAndSizeFromEachEdge) {
  struct Case {
    RectEdge edge;
    float anchor;
    Vector2 anchored;
    Vector2 size;
  };
  // An inset of 20 and a size of 80 put the central pivot 20 + 40 = 60 from the edge, negative for
  // Right and Top, where inward is the negative direction. The other axis keeps the default size
  // of 100.
  const Case cases[] = {{RectEdge::Left, 0, {20 + 80 * 0.5f, 0}, {80, 100}},
                        {RectEdge::Right, 1, {-20 - 80 * 0.5f, 0}, {80, 100}},
                        {RectEdge::Bottom, 0, {0, 20 + 80 * 0.5f}, {100, 80}},
                        {RectEdge::Top, 1, {0, -20 - 80 * 0.5f}, {100, 80}}};
  for (const auto& c : cases) {
    auto* o = SceneObject::Create("o", nullptr, true);
    auto& t = o->GetTransform();
    t.SetInsetAndSize(c.edge, 20, 80);
    int axis = (c.edge == RectEdge::Bottom || c.edge == RectEdge::Top) ? 1 : 0;
    EXPECT_EQ(t.AnchorMin()[axis], c.anchor);
    EXPECT_EQ(t.AnchorMax()[axis], c.anchor);
    EXPECT_EQ(t.AnchoredPosition(), c.anchored);
    EXPECT_EQ(t.SizeDelta(), c.size);
  }
}

TEST_F(UiRect, AddByNameGivesARectKeepingThePosition) {
  auto* o = SceneObject::Create("o");
  o->GetTransform().SetLocalPosition({7, 8, 9});
  // A UI rect is part of the transform and not a component, so there is none to return; null does
  // not mean failure here.
  EXPECT_EQ(o->AddByName("UiRect"), nullptr);
  EXPECT_TRUE(o->GetTransform().HasUiRect());
  EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{7, 8, 9}));
}

}  // namespace
