// The backdrop behind the map and the globe that turns with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ScrollPanel.h"
#include "engine/ui/UiDriver.h"
#include "hall_map/BgScrollControl.h"
#include "hall_map/EarthMapControl.h"
#include "hall_map/ShowMapPoints3.h"
#include "network/Player.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::MapRow;
using testsupport::Regular;

// A test calls Come once, then moves the point strip with SetContentX and runs frames before it
// checks the pages, the strip's width or the globe. Pages and PageCentres read the backdrop's own
// scroll content, while Content and ContentX belong to the point strip.
class Backdrop : public testsupport::HallMapWorld {
 protected:
  // The rows, bundles and player state are put in place before MakeHall, so the hall finds them
  // when it starts. The ASSERT macros need a void function, so the controls found are handed over
  // in the fields.
  void Come(int slots, int level, int pages) {
    std::vector<MapRow> rows;
    std::vector<int> ids;
    for (int n = 1; n <= slots; ++n) {
      rows.push_back(Regular(n, n, n));
      ids.push_back(n);
    }
    ASSERT_TRUE(LoadMap(rows));
    Player::level = level;
    Player::hasOverGuide = true;
    WriteLevelIconBundle(ids);
    WriteMapBundle(pages);
    CacheBundles(true, true);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    backdrop = hall->GetInChildren<BgScrollControl>();
    globe = hall->GetInChildren<EarthMapControl>();
    ASSERT_TRUE(backdrop && globe);
    engine::Runtime::RunFrames(1);
  }
  engine::SceneObject* Pages() const { return backdrop->bgScroll->content.Get(); }
  // A page is 1280 wide and the first one starts 1280 in, so the nth centre lies at 1280 * n +
  // 640: 1920, then 3200.
  std::vector<float> PageCentres() const {
    std::vector<float> out;
    for (int i = 0; i < Pages()->ChildCount(); ++i)
      if (Pages()->Child(i)->Name().starts_with("BgImageModel"))
        out.push_back(Pages()->Child(i)->GetTransform().AnchoredPosition().x);
    return out;
  }
  // Folds the upper half turn to negative angles, so a small turn backwards reads as -1 and not
  // 359.
  static float Angle(const engine::Ref<engine::SceneObject>& layer) {
    float z = layer->GetTransform().EulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  BgScrollControl* backdrop = nullptr;
  EarthMapControl* globe = nullptr;
};

TEST_F(Backdrop, PagesLieSideBySideAndGrowUntilOneIsMissing) {
  // No rows: the point strip stays as narrow as the view and takes the backdrop's size.
  Come(0, 1, 2);
  EXPECT_EQ(PageCentres(), (std::vector<float>{1920}));
  EXPECT_FLOAT_EQ(Pages()->GetTransform().Size().x, 2560);
  EXPECT_EQ(Content()->GetTransform().Size(), (engine::Vector2{2560, 720}));
  EXPECT_EQ(Player::maxMapPage, 2);

  // The pages follow the points; near the end the next page comes.
  SetContentX(-1300);
  engine::Runtime::RunFrames(2);
  EXPECT_FLOAT_EQ(Pages()->GetTransform().LocalPosition().x, -1300);
  EXPECT_EQ(PageCentres(), (std::vector<float>{1920, 3200}));
  EXPECT_FLOAT_EQ(Pages()->GetTransform().Size().x, 3840);
  EXPECT_EQ(Content()->GetTransform().Size(), (engine::Vector2{3840, 720}));

  // The right edge is now at 3840 - 2600 = 1240, inside the 1280 wide view, so a third page is
  // asked for. The bundle holds two, and Player::maxMapPage stays at 3, the number of the page
  // that failed.
  SetContentX(-2600);
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(backdrop->hasFindBgImage);
  EXPECT_EQ(log.Count("从AB包中取出背景图失败:HallBg3"), 1);
  EXPECT_EQ(Player::maxMapPage, 3);
  // Scrolling past the end again must neither ask again nor log again: the count below stays at 1.
  SetContentX(-5000);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(PageCentres().size(), 2u) << "growth ended";
  EXPECT_EQ(log.Count("从AB包中取出背景图失败"), 1);
}

TEST_F(Backdrop, TheBackdropNeverNarrowsThePointStrip) {
  // Level 40 of 40: the first window reaches slot 40, far beyond the two pages.
  Come(40, 40, 2);
  // Slot 40 lies 39 steps of 370 after the first at 305, which makes the strip 14950 wide; the
  // right end is then at 1280 - 14950 = -13670.
  const float placed = 305 + 370 * 39 + 155 + 60;
  EXPECT_EQ(Content()->GetTransform().Size(), (engine::Vector2{placed, 720}));
  // The last point can still be scrolled to: the panel's clamp keeps the whole strip reachable.
  auto* scroll = map->scrollRect.Get();
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(ContentX(), 1280 - placed);
}

TEST_F(Backdrop, TheGlobeTurnsWithDragsAndWithTheStripsCoasting) {
  Come(40, 20, 1);
  engine::PointerEventData drag;
  struct Case {
    const char* label;
    float contentX;
    float width;  // of the point strip
    float d;
    bool endFirst;
    float progress;  // coasting: the new normalised position from 0.40
    float could1, could2, earth;
  };
  // The layers divide the same travel by 840, 400 and 120, so -120 turns them by 0.143, 0.3 and 1.
  // Coasting takes its travel from the whole strip width: 0.02 * 5000 = 100. At -13720 a strip of
  // 15000 ends exactly at the view's edge, 1280.
  const Case cases[] = {
      {"drag of -120 in the middle", -2000, 15000, -120, false, -1, 120.0f / 840, 0.3f, 1},
      {"drag near the left end", -5, 15000, -120, false, -1, 0, 0, 0},
      {"drag showing the right end", -13720, 15000, -120, false, -1, 0, 0, 0},
      {"coasting 0.40 to 0.42", -2000, 5000, 0, true, 0.42f, 100.0f / 840, 0.25f, 100.0f / 120},
      {"coasting without change", -2000, 5000, 0, true, 0.40f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The layers turn from where they stand, so without this reset the cases would add up.
    for (const auto& layer : {globe->could1, globe->could2, globe->earth}) layer->GetTransform().SetEulerAngles({0, 0, 0});
    engine::SceneObject& content = *Content();
    content.GetTransform().SetSizeDelta({c.width, 720});
    SetContentX(c.contentX);
    engine::Runtime::RunFrames(1);
    if (c.endFirst) {
      globe->OnEndDrag(drag);
      // The starting progress is set right before the event, so the step is exactly 0.42 - 0.40.
      // Afterwards the field must hold the new progress, from which the next step is measured.
      globe->lastScrollProgress = 0.40f;
      globe->ScrollRectEvent({c.progress, 0});
    } else {
      drag.delta = {c.d, 0};
      globe->OnDrag(drag);
    }
    engine::Runtime::RunFrames(3);
    EXPECT_NEAR(Angle(globe->could1), c.could1, 1e-3);
    EXPECT_NEAR(Angle(globe->could2), c.could2, 1e-3);
    EXPECT_NEAR(Angle(globe->earth), c.earth, 1e-3);
    if (c.endFirst) {
      EXPECT_FLOAT_EQ(globe->lastScrollProgress, c.progress);
    }
  }
}

TEST_F(Backdrop, ARealDragOverTheMapTurnsTheEarthAgainstTheDrag) {
  Come(40, 20, 1);
  SetContentX(-3000);
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Drag("HallCanvas/HallMap(Clone)/BgScrollView", {-300, 0}, 10));
  engine::Runtime::RunFrames(5);
  EXPECT_TRUE(globe->isEndDrag);
  // The full 300 would give 300 / 120 = 2.5 degrees; the check asks only for a clear turn in the
  // right direction.
  EXPECT_GT(Angle(globe->earth), 0.5f) << "a drag to the left turns the earth forwards";
  EXPECT_LT(ContentX(), -3000);
}

}  // namespace
