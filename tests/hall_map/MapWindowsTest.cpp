// The current map's load windows over tables of every shape: which rows each batch places, when each
// direction ends, and where the points, dots, lines and reel strips go.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/ShowMapPoints3.h"
#include "network/Player.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::EventRow;
using testsupport::MapRow;
using testsupport::Regular;

// One scroll step of a case: 'L' scrolls to the left end, 'R' to the right end, then two frames run.
struct Step {
  char scroll;
  std::vector<int> regular;  // ids newly placed, in placement order
  std::vector<int> events;
};

struct WindowCase {
  const char* label;
  std::vector<MapRow> rows;
  int level;
  std::vector<int> arrivalRegular;
  std::vector<int> arrivalEvents;
  std::vector<Step> steps;
  // Over flags at the end: right, left, event right, event left.
  bool over[4];
  int lastOpenId;  // -1: none (no red dot, no centring)
};

std::vector<MapRow> Slots(int from, int to, bool unlockByNumber = true) {
  std::vector<MapRow> rows;
  for (int n = from; n <= to; ++n) rows.push_back(Regular(n, n, unlockByNumber ? n : 1));
  return rows;
}

std::vector<int> Ids(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

std::vector<WindowCase> Cases() {
  std::vector<WindowCase> cases;
  {
    WindowCase c{"GapFreeOneToForty", Slots(1, 40), 12, Ids(8, 17), {}, {}, {true, true, true, true}, 12};
    c.steps = {{'L', Ids(1, 7), {}}, {'L', {}, {}}, {'R', Ids(18, 27), {}}, {'R', Ids(28, 37), {}},
               {'R', Ids(38, 40), {}}, {'R', {}, {}}, {'R', {}, {}}};
    cases.push_back(c);
  }
  {
    // Level 3 centres on slot 3, whose event row 100 hangs below it; row 13 is switched off.
    WindowCase c{"SampleTable", {}, 3, Ids(1, 8), {100}, {}, {true, true, true, true}, 3};
    c.steps = {{'L', {}, {}}, {'R', Ids(9, 12), {}}, {'R', {}, {}}};
    cases.push_back(c);
  }
  {
    std::vector<MapRow> rows = Slots(1, 30);
    for (int n = 11; n <= 20; ++n) rows[static_cast<size_t>(n - 1)].switchOn = 0;
    WindowCase c{"SwitchedOffRunInsideAWindow", rows, 5, Ids(1, 10), {}, {}, {true, true, true, true}, 5};
    // The empty window (10, 20] moves on and the next frame's batch takes (20, 30].
    c.steps = {{'R', Ids(21, 30), {}}, {'R', {}, {}}, {'L', {}, {}}};
    cases.push_back(c);
  }
  {
    std::vector<MapRow> rows = Slots(1, 12);
    MapRow twin = Regular(13, 5, 1);
    rows.push_back(twin);
    WindowCase c{"RepeatedNumber", rows, 3, {1, 2, 3, 4, 5, 6, 7, 8, 13}, {}, {}, {true, true, true, true}, 3};
    c.steps = {{'R', Ids(9, 12), {}}, {'R', {}, {}}, {'L', {}, {}}};
    cases.push_back(c);
  }
  {
    std::vector<MapRow> rows;
    for (int n = 1; n <= 20; ++n) rows.push_back(Regular(n, n, n, n <= 13));
    for (int k = 0; k < 13; ++k) rows.push_back(EventRow(100 + k, 1 + k));
    // Level 8: slot 8's event row is 107, so the event windows start at 102.
    WindowCase c{"EventIdRun", rows, 8, Ids(4, 13), Ids(103, 112), {}, {true, true, true, true}, 8};
    c.steps = {{'L', Ids(1, 3), Ids(100, 102)}, {'L', {}, {}}, {'R', Ids(14, 20), {}}, {'R', {}, {}}};
    cases.push_back(c);
  }
  {
    std::vector<MapRow> rows;
    for (int n = 1; n <= 12; ++n) rows.push_back(Regular(n, n, n + 4));
    // Nothing opens at or below level 2: the map starts at its first slot, uncentred, so the left
    // edge is near at once and ends that direction in the arrival frame.
    WindowCase c{"NoLastOpenGame", rows, 2, Ids(1, 6), {}, {}, {false, true, true, true}, -1};
    c.steps = {{'R', Ids(7, 12), {}}, {'R', {}, {}}};
    c.over[0] = true;
    cases.push_back(c);
  }
  {
    WindowCase c{"EmptyTable", {}, 1, {}, {}, {}, {true, true, true, true}, -1};
    cases.push_back(c);
  }
  return cases;
}

class MapWindows : public testsupport::HallMapWorld {
 protected:
  void SetUp() override {
    HallMapWorld::SetUp();
    Player::hasOverGuide = true;
  }

  void Scroll(char side) {
    const float reel = map->ReelImageObj->GetTransform().Size().x;
    const float width = Content()->GetTransform().Size().x;
    SetContentX(side == 'L' ? -map->MinLeftX : reel - width + 30);
  }

  // Ids placed since the last call, per kind, in placement order.
  std::pair<std::vector<int>, std::vector<int>> NewIds() {
    std::pair<std::vector<int>, std::vector<int>> out;
    for (auto* p : Points()) {
      if (!seen_.insert(p).second) continue;
      (p->BigMapModel->gameType == 1 ? out.second : out.first).push_back(p->gameId);
    }
    return out;
  }

  std::set<CheckpointClick*> seen_;
};

TEST_F(MapWindows, EveryBatchPlacesItsWindowOnceAndTheDirectionsEnd) {
  for (const WindowCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    seen_.clear();
    log.Clear();
    if (std::string(c.label) == "SampleTable") {
      ASSERT_TRUE(LoadSampleMap());
    } else {
      ASSERT_TRUE(LoadMap(c.rows));
    }
    Player::level = c.level;
    std::vector<int> ids;
    for (const auto& [id, row] : csvBigMapModel::dict) ids.push_back(id);
    WriteLevelIconBundle(ids);
    WriteMapBundle(2);
    CacheBundles(true, true);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    engine::Runtime::RunFrames(2);

    auto arrival = NewIds();
    EXPECT_EQ(arrival.first, c.arrivalRegular) << "arrival, regular";
    EXPECT_EQ(arrival.second, c.arrivalEvents) << "arrival, events";
    // Centred on the last open game; without one the strip stays at its start, with one warning.
    if (c.lastOpenId > 0) {
      ASSERT_TRUE(Point(c.lastOpenId));
      EXPECT_FLOAT_EQ(ContentX(), 640.0f - Point(c.lastOpenId)->GetTransform().AnchoredPosition().x);
    } else {
      EXPECT_FLOAT_EQ(ContentX(), 0.0f);
      EXPECT_EQ(log.Count("no last open game"), 1);
    }
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      Scroll(step.scroll);
      engine::Runtime::RunFrames(2);
      auto placed = NewIds();
      EXPECT_EQ(placed.first, step.regular) << "step " << i << " " << step.scroll << ", regular";
      EXPECT_EQ(placed.second, step.events) << "step " << i << " " << step.scroll << ", events";
    }
    EXPECT_EQ(map->isLoadPointOver, c.over[0]);
    EXPECT_EQ(map->isLoadPointOverForLeft, c.over[1]);
    EXPECT_EQ(map->isLoadActivePointOver, c.over[2]);
    EXPECT_EQ(map->isLoadActivePointOverForLeft, c.over[3]);

    // Each row once per kind, at the place its number gives.
    std::map<int, int> regularCount, eventCount;
    std::set<float> regularX;
    for (auto* p : Points()) {
      const auto& row = *p->BigMapModel;
      const engine::Vector2 at = p->GetTransform().AnchoredPosition();
      if (row.gameType == 1) {
        ++eventCount[row.Id];
        EXPECT_FLOAT_EQ(at.x, 305.0f + 370.0f * static_cast<float>(row.halloweenId - 1)) << row.Id;
        EXPECT_FLOAT_EQ(at.y, 100.0f - 145.0f) << row.Id;
      } else {
        ++regularCount[row.Id];
        regularX.insert(at.x);
        EXPECT_FLOAT_EQ(at.x, 305.0f + 370.0f * static_cast<float>(row.Number - 1)) << row.Id;
        EXPECT_FLOAT_EQ(at.y, row.hasHalloween ? 172.5f : 85.5f) << row.Id;
      }
    }
    for (const auto& [id, n] : regularCount) EXPECT_EQ(n, 1) << "regular " << id;
    for (const auto& [id, n] : eventCount) EXPECT_EQ(n, 1) << "event " << id;

    // A dot under every regular point, red only under the last open game.
    auto red = ContentChildren("redPointObj");
    auto gray = ContentChildren("grayPointObj");
    EXPECT_EQ(red.size() + gray.size(), regularCount.size());
    const bool lastOpenPlaced = c.lastOpenId > 0 && regularCount.count(c.lastOpenId) != 0;
    ASSERT_EQ(red.size(), lastOpenPlaced ? 1u : 0u);
    for (auto* dot : gray) EXPECT_FLOAT_EQ(dot->GetTransform().AnchoredPosition().y, 50.0f);
    if (lastOpenPlaced) {
      const float x = Point(c.lastOpenId)->GetTransform().AnchoredPosition().x;
      EXPECT_FLOAT_EQ(red[0]->GetTransform().AnchoredPosition().x, x);
      EXPECT_FLOAT_EQ(map->lastOpenGameX, x);
    }
    // A line for every regular point but the row with Id 1, half a slot to its left.
    auto lines = ContentChildren("pointLine");
    EXPECT_EQ(lines.size(), regularCount.size() - regularCount.count(1));
    for (auto* line : lines) {
      const engine::Vector2 at = line->GetTransform().AnchoredPosition();
      EXPECT_TRUE(regularX.count(at.x + 185.0f)) << at.x;
      EXPECT_FLOAT_EQ(at.y, 30.0f);
    }
    // Reel strips come first among the content's children, behind everything placed after them.
    auto reels = ContentChildren("ReelImageObj");
    EXPECT_EQ(static_cast<int>(reels.size()), map->ReelImageNum);
    for (size_t i = 0; i < reels.size(); ++i) EXPECT_EQ(reels[i]->GetTransform().SiblingIndex(), static_cast<int>(i));
  }
}

TEST_F(MapWindows, CentringFollowsTheLastOpenGameOnlyOnceTheFirstStepIsDone) {
  struct Case {
    bool overGuide;
    bool stepOne;
    float contentX;
  };
  // Slot 12 lies at 4375: centred, the content stands at 640 - 4375.
  const Case cases[] = {{true, false, -3735}, {false, true, -3735}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "overGuide " << c.overGuide << " step " << c.stepOne);
    TearDown();
    SetUp();
    ASSERT_TRUE(LoadMap(Slots(1, 40)));
    Player::level = 12;
    Player::exp = 5;
    Player::hasOverGuide = c.overGuide;
    if (c.stepOne) Player::guideProgressArr = {"1"};
    WriteLevelIconBundle(Ids(1, 40));
    WriteMapBundle(1);
    CacheBundles(true, true);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    engine::Runtime::RunFrames(1);
    EXPECT_FLOAT_EQ(ContentX(), c.contentX);
  }
}

TEST_F(MapWindows, ALargeTablePlacesOnlyTheFirstWindowOnArrival) {
  ASSERT_TRUE(LoadMap(Slots(1, 1000)));
  Player::level = 500;
  WriteLevelIconBundle(Ids(495, 506));
  WriteMapBundle(1);
  CacheBundles(true, true);
  MakeLayers();
  ASSERT_TRUE(MakeHall());
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(RegularIds(), Ids(496, 505));
  // Ten points with their dots and lines, and at most two reel strips per point.
  EXPECT_EQ(ContentChildren("GamePointModel").size(), 10u);
  EXPECT_EQ(ContentChildren("grayPointObj").size() + ContentChildren("redPointObj").size(), 10u);
  EXPECT_EQ(ContentChildren("pointLine").size(), 10u);
  EXPECT_LE(ContentChildren("ReelImageObj").size(), 20u);
}

}  // namespace
