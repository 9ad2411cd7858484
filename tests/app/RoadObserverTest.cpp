// The runner's per-frame observation of the pop-up layer and the top overlay for the play log.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/PlayLog.h"
#include "app/RoadObserver.h"
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "support/HallUiWorld.h"

namespace {

// Joins each play log entry into one line of kind and detail, so that a test can compare
// everything an observation reported, order included.
class RoadObserverTest : public testsupport::HallUiWorld {
 protected:
  // The status line and the update counters are static and outlive a test, so they are cleared on
  // both sides of it.
  void SetUp() override {
    HallUiWorld::SetUp();
    bingo::GameManager::loadShowTips.clear();
    bingo::GameUpdate::ResetForTests();
    log_.AddListener([this](std::string_view kind, std::string_view detail) {
      lines_.push_back(std::string(kind) + " " + std::string(detail));
    });
  }
  void TearDown() override {
    bingo::GameManager::loadShowTips.clear();
    bingo::GameUpdate::ResetForTests();
    HallUiWorld::TearDown();
  }
  // Stands for one frame of the runner. The exchange empties the list, so each call returns only
  // what this observation added.
  std::vector<std::string> Take() {
    observer_.Observe();
    return std::exchange(lines_, {});
  }

  // Must stay above observer_, which is built from it: members are constructed in the order of
  // their declaration.
  app::PlayLog log_{nullptr};
  app::RoadObserver observer_{log_};
  std::vector<std::string> lines_;
};

using Seen = std::vector<std::string>;

TEST_F(RoadObserverTest, WindowsOfThePopUpLayerAreReportedWhenTheyShowAndClose) {
  bingo::MidCanvasControl* mid = MakeMidCanvas();
  engine::SceneObject* canvas = &mid->Object();
  engine::SceneObject* dim = mid->blackBg.Get();
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(Take(), Seen{});

  // The window itself is active; it is hidden only through its parent. The observer has to go by
  // what really shows, not by the object's own flag.
  engine::SceneObject* shop = engine::SceneObject::Create("ShopUI(Clone)", dim, true);
  EXPECT_EQ(Take(), Seen{}) << "nothing shows while the dimmed background is hidden";
  dim->SetActive(true);
  engine::SceneObject::Create("NoticeUI(Clone)", canvas, true);
  // This view stays active and is merely moved 10000 units aside, so being active is not enough to
  // count as a window.
  engine::SceneObject* parked = engine::SceneObject::Create("ProgressModel(Clone)", canvas, true);
  parked->GetTransform().SetLocalPosition({-10000, 0, 0});
  EXPECT_EQ(Take(), (Seen{"window shown ShopUI(Clone)", "window shown NoticeUI(Clone)"}))
      << "the background itself and a parked progress view are no windows";
  EXPECT_EQ(Take(), Seen{}) << "each change once";

  // No observation falls between the destruction and the new copy, so one Take sees both changes.
  // Comparing names alone would find ShopUI(Clone) before and after and report nothing.
  engine::Destroy(shop);
  engine::Runtime::RunFrames(1);
  engine::SceneObject* second = engine::SceneObject::Create("ShopUI(Clone)", dim, true);
  EXPECT_EQ(Take(), (Seen{"window closed ShopUI(Clone)", "window shown ShopUI(Clone)"}))
      << "a new copy of the same name is a new window";
  // Hiding the background closes only the shop below it. NoticeUI hangs directly on the canvas,
  // still shows and is not reported.
  dim->SetActive(false);
  EXPECT_EQ(Take(), Seen{"window closed ShopUI(Clone)"});
  (void)second;
}

TEST_F(RoadObserverTest, StatusLineAndUpdateCountAreReportedWhenTheyChange) {
  EXPECT_EQ(Take(), Seen{}) << "an empty status line and no queued files say nothing";
  bingo::GameManager::loadShowTips = "Checking Game Versions 2...";
  EXPECT_EQ(Take(), Seen{"status Checking Game Versions 2..."});
  EXPECT_EQ(Take(), Seen{});
  bingo::GameManager::loadShowTips = "Updating Game Resources...";
  bingo::GameUpdate::totalFile = 3;
  EXPECT_EQ(Take(), (Seen{"status Updating Game Resources...", "update 0/3"}));
  // Despite its name this is a count of files: 1 of 3 reads "update 1/3". The later step from 1 to
  // 3 gives a single line, since only the state at each observation counts.
  bingo::GameUpdate::percent = 1;
  EXPECT_EQ(Take(), Seen{"update 1/3"});
  bingo::GameUpdate::percent = 3;
  EXPECT_EQ(Take(), Seen{"update 3/3"});
  EXPECT_EQ(Take(), Seen{});
  bingo::GameManager::loadShowTips.clear();
  EXPECT_EQ(Take(), Seen{}) << "a cleared line is no status";
  // The text is reported again because the Take before this saw the empty line; without that
  // observation it would look unchanged.
  bingo::GameManager::loadShowTips = "Updating Game Resources...";
  EXPECT_EQ(Take(), Seen{"status Updating Game Resources..."}) << "the same text again after a clear";
}

TEST_F(RoadObserverTest, EachToastIsReportedOnceWhenItShows) {
  bingo::TopUI* top = MakeTopUI();
  EXPECT_EQ(Take(), Seen{});
  top->ShowMessage("Not enough coins");
  EXPECT_EQ(Take(), Seen{"toast Not enough coins"});
  EXPECT_EQ(Take(), Seen{});
  // The first toast has not been hidden here, so a changed text alone makes a new toast.
  top->ShowMessage("Network error");
  EXPECT_EQ(Take(), Seen{"toast Network error"});
  // The Take that follows must see the toast hidden, or the same text shown again could not be
  // told from one that never went away.
  top->UIError->SetActive(false);
  EXPECT_EQ(Take(), Seen{});
  top->ShowMessage("Network error");
  EXPECT_EQ(Take(), Seen{"toast Network error"}) << "shown again after it was hidden";
}

}  // namespace
