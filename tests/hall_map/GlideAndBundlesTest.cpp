// The current map's step buttons and glide, and how it comes up with its two bundles cached, read
// from the persistent folder, or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiDriver.h"
#include "hall_map/BgScrollControl.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/ShowMapPoints3.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::MapRow;
using testsupport::Regular;

// Row n gets id n, slot n and unlock level n, so the player's level alone decides how far such a
// map is open, and the ids can be compared directly with Ids(1, to).
std::vector<MapRow> Slots(int to) {
  std::vector<MapRow> rows;
  for (int n = 1; n <= to; ++n) rows.push_back(Regular(n, n, n));
  return rows;
}

// Both ends are included, so Ids(1, 8) is the eight ids that the bundle tests expect in the first
// batch.
std::vector<int> Ids(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

class Glide : public testsupport::HallMapWorld {
 protected:
  // The table, the player's state and the cached bundles are all in place before MakeHall, so the
  // map finds what it needs when it comes up. Half a second then passes before a test sets its own
  // scroll position.
  void SetUp() override {
    HallMapWorld::SetUp();
    ASSERT_TRUE(LoadMap(Slots(40)));
    Player::level = 12;
    Player::hasOverGuide = true;
    WriteLevelIconBundle(Ids(1, 40));
    WriteMapBundle(1);
    CacheBundles(true, true);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    engine::Runtime::RunFor(0.5);
  }
};

// The targets lie on the grid 210, -160, -530, -900, -1270, one step of 370 apart. From -700,
// which is between two places, left gives -530 and right gives -900. From -530, which is on a
// place, a press moves a whole step, to -160 or -900.
TEST_F(Glide, TheStepButtonsTargetTheSlotGrid) {
  ASSERT_FLOAT_EQ(map->margin, 60);  // S = 370
  struct Case {
    float from;
    float left;
    float right;
  };
  const Case cases[] = {{-700, -530, -900}, {-530, -160, -900}, {-160, 210, -530}, {-1000, -900, -1270}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SetContentX(c.from);
    // No frame runs between the two presses, so the content is still at c.from for the second one.
    // The -530 case shows that a press counts from the content and not from the pending target:
    // counted from -160, right would give -530 instead of -900.
    map->LeftReelBtnClick();
    EXPECT_FLOAT_EQ(map->targetBgScrollContentPostionX, c.left);
    EXPECT_TRUE(map->isLeftClick);
    EXPECT_FALSE(map->isRightClick);
    map->RightReelBtnClick();
    EXPECT_FLOAT_EQ(map->targetBgScrollContentPostionX, c.right);
    EXPECT_FALSE(map->isLeftClick);
    EXPECT_TRUE(map->isRightClick);
  }
}

// The way from -700 to -530 is 170 units, which is 17 frames of 10: one frame, then 16. The five
// extra frames show that the strip rests on its target although the click flag is still set.
TEST_F(Glide, TheStripGlidesTenUnitsAFrameAndLandsExactly) {
  SetContentX(-700);
  map->LeftReelBtnClick();
  engine::Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(ContentX(), -690);
  engine::Runtime::RunFrames(16);
  EXPECT_FLOAT_EQ(ContentX(), -530);
  engine::Runtime::RunFrames(5);
  EXPECT_FLOAT_EQ(ContentX(), -530);
  EXPECT_TRUE(map->isLeftClick) << "the flag stays until a touch";

  // From between two grid places a press goes to the neighbouring one; the last step is short.
  SetContentX(-905);
  // The left flag is still set from the first half, and this press replaces it. From -905 to -1270
  // is 365 units: 36 frames cover 360 and reach -1265, and the 37th moves the remaining 5 without
  // overshooting.
  map->RightReelBtnClick();
  EXPECT_FLOAT_EQ(map->targetBgScrollContentPostionX, -1270);
  engine::Runtime::RunFrames(36);
  EXPECT_FLOAT_EQ(ContentX(), -1265);
  engine::Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(ContentX(), -1270);
}

// Three frames of 10 bring the strip from -1000 to -1030. After the touch three more frames run,
// which would reach -1060 if the glide went on. Down and up are at the same spot, so no drag moves
// the content either.
TEST_F(Glide, APointerDownOnTheMapStopsTheGlide) {
  SetContentX(-1000);
  map->RightReelBtnClick();
  engine::Runtime::RunFrames(3);
  EXPECT_FLOAT_EQ(ContentX(), -1030);
  // Above the points, on the strip itself.
  const engine::Vector2 at = ScreenAt({0, 330}, 1.5f);
  engine::Input::Inject::PointerDown(0, at);
  engine::Input::Inject::PointerUp(0, at);
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(map->isLeftClick);
  EXPECT_FALSE(map->isRightClick);
  EXPECT_FLOAT_EQ(ContentX(), -1030);
}

TEST_F(Glide, TheButtonsAreWiredOnArrivalAndSound) {
  // Clearing the log first makes the count at the end cover these two taps alone.
  engine::Audio::ClearPlayLog();
  ASSERT_TRUE(engine::UiDriver::Tap("HallCanvas/HallMap(Clone)/RightReelBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(map->isRightClick);
  ASSERT_TRUE(engine::UiDriver::Tap("HallCanvas/HallMap(Clone)/LeftReelBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(map->isLeftClick);
  int clicks = 0;
  for (const auto& play : engine::Audio::PlayLog())
    if (play.clip.find("Click_effect") != std::string::npos) ++clicks;
  EXPECT_EQ(clicks, 2);
}

class MapBundles : public testsupport::HallMapWorld {
 protected:
  // The level icon bundle is written in every case, while the map bundle can be left out to play a
  // missing file. Caching comes after the writing and before MakeHall, because the map looks for
  // its bundles as it comes up.
  void Come(bool cacheIcons, bool cacheMap, bool writeMap) {
    ASSERT_TRUE(LoadMap(Slots(20)));
    Player::level = 3;
    Player::hasOverGuide = true;
    WriteLevelIconBundle(Ids(1, 20));
    if (writeMap) WriteMapBundle(2);
    if (cacheIcons || cacheMap) CacheBundles(cacheIcons, cacheMap);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    // The map alone: the backdrop numbers pages too.
    engine::Destroy(hall->GetInChildren<BgScrollControl>());
  }
  // Runs until the first batch is on the map (file reads finish in the web phase of a later frame).
  void RunUntilPlaced(int frameLimit = 90) {
    // Reaching the limit is not a failure here; the caller's check of the placed ids reports it.
    for (int i = 0; i < frameLimit && Points().empty(); ++i) engine::Runtime::RunFrames(1);
  }
};

TEST_F(MapBundles, BothCachedPlaceTheFirstBatchAtOnceWithoutAPage) {
  Come(true, true, true);
  // One frame is enough because nothing has to be read from disk.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(RegularIds(), Ids(1, 8));
  EXPECT_EQ(Player::maxMapPage, 1);
  EXPECT_EQ(map->ReelImageNum, static_cast<int>(ContentChildren("ReelImageObj").size())) << "no page strip";
}

TEST_F(MapBundles, AMapBundleReadFromDiskAddsOnePageFirst) {
  for (bool cacheIcons : {true, false}) {
    SCOPED_TRACE(cacheIcons ? "level icons cached" : "nothing cached");
    // The framework has already called SetUp once, so each round first takes that world down and
    // builds a fresh one. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    Come(cacheIcons, false, true);
    RunUntilPlaced();
    EXPECT_EQ(RegularIds(), Ids(1, 8));
    // With both bundles cached the page number stays at 1, so 2 means that exactly one page was
    // added.
    EXPECT_EQ(Player::maxMapPage, 2);
    auto strips = ContentChildren("ReelImageObj");
    ASSERT_EQ(static_cast<int>(strips.size()), map->ReelImageNum + 1);
    // The page strip is the one at height 0, shown; reel strips stand at half the template's height.
    int pages = 0;
    for (auto* s : strips) {
      if (s->GetTransform().AnchoredPosition().y != 0) continue;
      ++pages;
      EXPECT_TRUE(s->ActiveSelf());
    }
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(ABManager::DicContainsAB(ABName::Hall_Map));
    EXPECT_TRUE(ABManager::DicContainsAB(ABName::Hall_PlayMainLine));
  }
}

TEST_F(MapBundles, AMissingMapBundleLeavesTheStripEmptyWithOneLine) {
  Come(true, false, false);
  // Cleared after the hall is made, so the count covers the 60 frames alone. A single line in that
  // time shows that the failed read is not reported again frame by frame.
  log.Clear();
  engine::Runtime::RunFrames(60);
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(log.Count("Common/Map/map.respak"), 1);
  EXPECT_FALSE(map->isReadyBgMapAB);
  // Scrolling never builds a batch without both bundles.
  SetContentX(-5000);
  engine::Runtime::RunFrames(3);
  EXPECT_TRUE(Points().empty());
}

TEST_F(MapBundles, AnIconNamedByAScriptComesFromTheDataFolderOnly) {
  Come(true, true, true);
  engine::Runtime::RunFrames(1);
  CheckpointClick* point = Point(1);
  ASSERT_TRUE(point);
  auto* icon = point->Object().FindChild("IconButton")->Get<engine::Image>();
  const std::string before = icon->GetSprite() ? icon->GetSprite()->name : "";
  // A path that leaves the persistent folder is refused and changes nothing.
  log.Clear();
  map->AddBtnImage(&point->Object(), "../outside/playmainline.respak");
  engine::Runtime::RunFrames(5);
  EXPECT_TRUE(log.Contains("bundle path refused"));
  EXPECT_EQ(icon->GetSprite() ? icon->GetSprite()->name : "", before);
  // A bundle below it gives its "mainIcon", without the native size.
  const engine::Vector2 size = icon->Object().GetTransform().Size();
  map->AddBtnImage(&point->Object(), "PlayMainline/playmainline.respak");
  // The bundle arrives in a later frame, so the loop polls for up to 60 frames and leaves the
  // verdict to the check below it.
  for (int i = 0; i < 60 && icon->GetSprite()->name != "mainIcon"; ++i) engine::Runtime::RunFrames(1);
  EXPECT_EQ(icon->GetSprite()->name, "mainIcon");
  EXPECT_EQ(icon->Object().GetTransform().Size(), size);
}

}  // namespace
