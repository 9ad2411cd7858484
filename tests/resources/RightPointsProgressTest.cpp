// The keeper of the two fixed level points at the right of the hall against the download queue and the
// development resource server: at its start each set point takes back the progress view of its level's
// queued download, and event 1017 does so again only while both points are set.
#include <gtest/gtest.h>

#include "PackWorld.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "hall_map/CheckpointClick.h"
#include "hall_ui/SetMidRightProgress.h"
#include "network/NetEventHandler.h"
#include "resources/CheckPointManager.h"
#include "resources/DownLoadManager.h"

namespace {

using bingo::CheckPointManager;
using bingo::DownLoadManager;
using bingo::SetMidRightProgress;

class RightPointsProgressTest : public resourcestest::PackWorld {
 protected:
  void SetUp() override {
    PackWorld::SetUp();
    bingo::CheckpointClick::Register();
    canvas = MakeCanvas("HallCanvas");
    for (int id : {2, 3}) packs.tree->Level(id, "1.0.1", {}, 100000);
    Publish();
    packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 0, 30);
  }
  engine::SceneObject* Point(int id) {
    MapRow(id);
    auto* point = MakeRect("RightPoint" + std::to_string(id), canvas, {400, static_cast<float>(id) * 100}, {100, 100});
    point->Add<bingo::CheckpointClick>()->gameId = id;
    return point;
  }
  CheckPointManager* ViewAt(engine::SceneObject* point) const {
    for (int i = 0; i < point->ChildCount(); ++i)
      if (auto* job = point->Child(i)->Get<CheckPointManager>()) return job;
    return nullptr;
  }
  bool Parked(CheckPointManager* job) const { return job && job->Object().Parent() == &mid->Object(); }
  // Two queued downloads, the head running under the point of level 2 and the other waiting under
  // level 3's, both parked as a scene change leaves them.
  void QueueBothAndPark(engine::SceneObject* p2, engine::SceneObject* p3) {
    DownLoadManager::DownLoadGame(2, &p2->GetTransform(), {0, 0}, false, {}, {}, {}, 0);
    ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
    DownLoadManager::DownLoadGame(3, &p3->GetTransform(), {0, 0}, false, {}, {}, {}, 0);
    ASSERT_TRUE(Pump([&] { return ViewAt(p3) && ViewAt(p3)->progressText->GetText() == "Waiting"; }));
    head = ViewAt(p2);
    waiting = ViewAt(p3);
    DownLoadManager::SaveDownloadObj();
    ASSERT_TRUE(Parked(head));
    ASSERT_TRUE(Parked(waiting));
  }
  SetMidRightProgress* Keeper(engine::SceneObject* p1, engine::SceneObject* p2) {
    auto* keeper = MakeRect("RightPoints", canvas, {0, 0}, {10, 10})->Add<SetMidRightProgress>();
    keeper->gamePoint1 = p1;
    keeper->gamePoint2 = p2;
    return keeper;
  }
  static void Push1017() {
    bingo::NetEventHandler::DispatchEvent(std::make_shared<bingo::Package>(
        bingo::PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush));
  }

  engine::SceneObject* canvas = nullptr;
  CheckPointManager* head = nullptr;
  CheckPointManager* waiting = nullptr;
};

TEST_F(RightPointsProgressTest, AtStartBothPointsTakeBackTheirViewsAnd1017DoesItAgain) {
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  QueueBothAndPark(p2, p3);
  Keeper(p2, p3);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(ViewAt(p2), head);
  EXPECT_EQ(ViewAt(p3), waiting);
  EXPECT_EQ(waiting->progressText->GetText(), "Waiting");

  // The pop-up queue parked them again over the points; its close sends 1017.
  DownLoadManager::SaveDownloadObj();
  ASSERT_TRUE(Parked(head));
  Push1017();
  EXPECT_EQ(ViewAt(p2), head);
  EXPECT_EQ(ViewAt(p3), waiting);
}

TEST_F(RightPointsProgressTest, WithOnePointSetTheStartServesItAnd1017DoesNothing) {
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  QueueBothAndPark(p2, p3);
  auto* keeper = Keeper(nullptr, p3);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Parked(head)) << "no first point";
  EXPECT_EQ(ViewAt(p3), waiting);

  DownLoadManager::SaveDownloadObj();
  Push1017();
  EXPECT_TRUE(Parked(head));
  EXPECT_TRUE(Parked(waiting)) << "1017 needs both points";

  // The handler goes with the keeper.
  engine::Destroy(&keeper->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(static_cast<int32_t>(
                bingo::PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush)),
            0u);
}

}  // namespace
