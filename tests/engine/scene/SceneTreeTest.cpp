/*
 * Checks how objects and components are found in a tree and how activity passes down it. SetUp
 * builds one small hall for the tests, with a repeated name, an inactive object and a tagged one,
 * so that search order and the handling of inactive objects show in the results. Lookups by
 * relative path, by global path, by predicate and by component type then run against it; some
 * tests add objects first. No frames are run: the results depend on the state of the tree alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineWorld.h"

namespace {

using engine::SceneObject;
using testsupport::RecordingBehaviour;

// Adds nothing to Component, so finding it depends on its type alone.
class Marker : public engine::Component {};

class SceneTree : public testsupport::EngineWorld {
 protected:
  // The override replaces the fixture's SetUp, so it has to call that one itself. Creation order
  // matters below: it fixes the child indexes and decides which of the two Title objects is found
  // first.
  void SetUp() override {
    EngineWorld::SetUp();
    // Hall
    //   Map: GamePoint1, GamePoint2 (inactive), Title
    //   Bar: CoinText, CoinImage, Title
    hall = SceneObject::Create("Hall");
    auto* map = SceneObject::Create("Map", hall);
    SceneObject::Create("GamePoint1", map)->Add<Marker>();
    auto* p2 = SceneObject::Create("GamePoint2", map);
    p2->Add<Marker>();
    p2->SetActive(false);
    SceneObject::Create("Title", map);
    auto* bar = SceneObject::Create("Bar", hall);
    SceneObject::Create("CoinText", bar)->SetTag("Joystick");
    SceneObject::Create("CoinImage", bar);
    SceneObject::Create("Title", bar);
  }
  SceneObject* hall = nullptr;
};

// Find follows a path relative to the object, while FindInChildren searches at any depth. A
// missing path or an index past the end yields null. Map was created before Bar, so its Title
// wins, and the inactive GamePoint2 is found only on request.
TEST_F(SceneTree, FindByNamePathIndexAndDepth) {
  EXPECT_EQ(hall->FindChild("Map")->Name(), "Map");
  EXPECT_EQ(hall->Find("Bar/CoinText")->Tag(), "Joystick");
  EXPECT_EQ(hall->Find("Bar/Nope"), nullptr);
  EXPECT_EQ(hall->ChildCount(), 2);
  EXPECT_EQ(hall->Child(1)->Name(), "Bar");
  EXPECT_EQ(hall->Child(5), nullptr);
  EXPECT_EQ(hall->FindInChildren("Title")->Parent()->Name(), "Map");
  EXPECT_EQ(hall->FindInChildren("GamePoint2"), nullptr);
  EXPECT_NE(hall->FindInChildren("GamePoint2", true), nullptr);
  EXPECT_EQ(hall->Find("Bar/Title")->Path(), "Hall/Bar/Title");
}

TEST_F(SceneTree, DescendantWalksCoverPrefixSuffixAndLastMatch) {
  struct Case {
    bool includeInactive;
    std::function<bool(const std::string&)> match;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, [](const std::string& n) { return n.rfind("GamePoint", 0) == 0; }, {"GamePoint1"}},
      {true, [](const std::string& n) { return n.rfind("GamePoint", 0) == 0; }, {"GamePoint1", "GamePoint2"}},
      {false,
       [](const std::string& n) { return n.size() >= 4 && n.compare(n.size() - 4, 4, "Text") == 0; },
       {"CoinText"}},
      {false, [](const std::string& n) { return n == "Title"; }, {"Title", "Title"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // Comparing whole vectors checks the visiting order and the number of visits too: both Title
    // objects must turn up, not just the first.
    hall->ForEachDescendant(
        [&](SceneObject& o) {
          if (c.match(o.Name())) got.push_back(o.Name());
        },
        c.includeInactive);
    EXPECT_EQ(got, c.expected);
  }
  auto* bar = hall->FindChild("Bar");
  SceneObject::Create("Title", bar);
  // The new Title is Bar's fourth child, after CoinText, CoinImage and the first Title, hence
  // index 3.
  EXPECT_EQ(bar->FindLastChild("Title"), bar->Child(3));
}

TEST_F(SceneTree, GlobalFindSeesActiveObjectsUnlessAsked) {
  EXPECT_EQ(SceneObject::FindGlobal("CoinImage")->Path(), "Hall/Bar/CoinImage");
  EXPECT_EQ(SceneObject::FindGlobal("Hall/Map/GamePoint1")->Name(), "GamePoint1");
  EXPECT_EQ(SceneObject::FindGlobal("GamePoint2"), nullptr);
  EXPECT_NE(SceneObject::FindGlobal("GamePoint2", true), nullptr);
  // Asking by full path does not get round the activity rule: an inactive object at the end of the
  // path still yields null.
  EXPECT_EQ(SceneObject::FindGlobal("Hall/Map/GamePoint2"), nullptr);
  auto* survivor = SceneObject::Create("Overlay");
  engine::MarkSurvivor(survivor);
  SceneObject::Create("Title", survivor);
  EXPECT_EQ(SceneObject::FindGlobal("Title")->Parent()->Name(), "Map");  // scene roots come first
  // A survivor's tree can be reached by path even when a scene object hides the bare name.
  EXPECT_EQ(SceneObject::FindGlobal("Overlay/Title")->Parent(), survivor);
}

TEST_F(SceneTree, ComponentLookups) {
  EXPECT_EQ(SceneObject::FindAll<Marker>().size(), 1u);
  EXPECT_EQ(SceneObject::FindAll<Marker>(true).size(), 2u);
  EXPECT_EQ(&SceneObject::FindFirst<Marker>()->Object(), SceneObject::FindGlobal("GamePoint1"));
  EXPECT_EQ(hall->GetAllInChildren<Marker>().size(), 1u);
  EXPECT_EQ(hall->GetAllInChildren<Marker>(true).size(), 2u);
  auto* point = hall->Find("Map/GamePoint1");
  auto* below = SceneObject::Create("Below", point);
  // The search climbs from Below, which has no Marker, to the one on its parent.
  EXPECT_EQ(below->GetInParents<Marker>(), point->Get<Marker>());
  // The object itself counts for GetInChildren.
  EXPECT_EQ(point->GetInChildren<Marker>(), point->Get<Marker>());
  auto* a = below->Add<RecordingBehaviour>("a");
  auto* b = below->Add<RecordingBehaviour>("b");
  EXPECT_EQ(below->GetAll<RecordingBehaviour>(), (std::vector<RecordingBehaviour*>{a, b}));
  // A lookup by base type matches derived components, and with several matches the first one added
  // is returned.
  EXPECT_EQ(below->Get<engine::Behaviour>(), a);
}

// ActiveSelf reports the object's own flag, ActiveInHierarchy also needs every ancestor to be
// active. Switching Map off and on therefore leaves the flags of its children alone: GamePoint1
// comes back, while GamePoint2, switched off by itself, stays inactive.
TEST_F(SceneTree, DeactivatedAncestorHidesTheSubtree) {
  auto* map = hall->FindChild("Map");
  auto* point = map->FindChild("GamePoint1");
  map->SetActive(false);
  EXPECT_TRUE(point->ActiveSelf());
  EXPECT_FALSE(point->ActiveInHierarchy());
  map->SetActive(true);
  EXPECT_TRUE(point->ActiveInHierarchy());
  EXPECT_FALSE(map->FindChild("GamePoint2")->ActiveInHierarchy());
}

}  // namespace
