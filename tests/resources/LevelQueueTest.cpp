// The game download queue and its level jobs against the development resource server: the pre-check,
// one running and one waiting job, the three callbacks, the progress views under their points, parked
// and re-attached, the commit and event 1013, and the failure ends (a failed or timed-out head leaves
// the queue, a discarded request takes its view with it).
#include <gtest/gtest.h>

#include <algorithm>

#include "PackWorld.h"
#include "engine/base/PlayEvents.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "hall_map/CheckpointClick.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/CheckPointManager.h"
#include "resources/DownLoadManager.h"
#include "resources/ResourceLinks.h"

namespace {

using bingo::CheckPointManager;
using bingo::DownLoadManager;

struct Calls {
  int end = 0, fail = 0, without = 0;
};

class LevelQueueTest : public resourcestest::PackWorld {
 protected:
  void SetUp() override {
    PackWorld::SetUp();
    bingo::CheckpointClick::Register();
    canvas = MakeCanvas("HallCanvas");
    playLog = engine::PlayEvents::Subscribe([this](std::string_view kind, std::string_view detail) {
      if (kind == "download") downloads.emplace_back(detail);
    });
  }
  void TearDown() override {
    engine::PlayEvents::Unsubscribe(playLog);
    PackWorld::TearDown();
  }

  // A level point of the map for the level, and the level's map row.
  engine::SceneObject* Point(int id) {
    MapRow(id);
    auto* point = MakeRect("GamePointModel(Clone)" + std::to_string(id), canvas, {static_cast<float>(id) * 100, 0}, {100, 100});
    point->Add<bingo::CheckpointClick>()->gameId = id;
    return point;
  }
  void Request(int id, engine::SceneObject* point, Calls& calls, bool withWithout = true) {
    DownLoadManager::DownLoadGame(
        id, &point->GetTransform(), {0, 0}, false, [&calls] { ++calls.end; }, [&calls] { ++calls.fail; },
        withWithout ? std::function<void()>([&calls] { ++calls.without; }) : std::function<void()>(), 0);
  }
  CheckPointManager* ViewAt(engine::SceneObject* point) const {
    for (int i = 0; i < point->ChildCount(); ++i)
      if (auto* job = point->Child(i)->Get<CheckPointManager>()) return job;
    return nullptr;
  }
  static std::string TextOf(CheckPointManager* job) { return job && job->progressText ? job->progressText->GetText() : "-"; }
  int Heard1013() const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [](const auto& p) { return static_cast<int>(p->msgid) == 1013; }));
  }
  bool Parked(CheckPointManager* job) const {
    return job && job->Object().Parent() == &mid->Object() &&
           job->Object().GetTransform().LocalPosition().x == -10000;
  }

  engine::SceneObject* canvas = nullptr;
  std::vector<std::string> downloads;
  int playLog = 0;
};

TEST_F(LevelQueueTest, AnOutdatedLevelDownloadsUnderItsPointCommitsAndAnnouncesIt) {
  packs.tree->Level(2, "1.0.1", {"game2shared.respak"}, 200000);
  Publish();
  auto* point = Point(2);
  Calls calls;
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 0, 20);
  Request(2, point, calls);
  ASSERT_TRUE(Pump([&] { return ViewAt(point) && ViewAt(point)->isBeganDownload; }));
  CheckPointManager* job = ViewAt(point);
  // No "Waiting" with an empty queue: the job's own check shows the view.
  EXPECT_TRUE(std::find(downloads.begin(), downloads.end(), "level 2: Waiting") == downloads.end());
  ASSERT_TRUE(Pump([&] { return calls.end == 1; }, 60));
  EXPECT_EQ(calls.without, 0);
  EXPECT_EQ(calls.fail, 0);
  EXPECT_TRUE(Parked(job));
  // The version file for the pre-check and for the job's own check; then dependencies first, the
  // bundle, and the manifest.
  EXPECT_EQ(packs.Paths("Game/Game2"),
            (std::vector<std::string>{"Game/Game2/HotfixMain.lua.txt", "Game/Game2/HotfixMain.lua.txt",
                                      "Game/Game2/Game2Res/Game2Res",
                                      "Game/Game2/Game2Res/game2shared.respak", "Game/Game2/Game2Res/game2res.respak",
                                      "Game/Game2/Game2Res/Game2Res"}));
  for (const char* file : {"Game/Game2/Game2Res/game2res.respak", "Game/Game2/Game2Res/game2shared.respak",
                           "Game/Game2/Game2Res/Game2Res", "Game/Game2/HotfixMain.lua.txt"})
    EXPECT_EQ(Persisted(file), packs.tree->Read(file)) << file;
  EXPECT_TRUE(StagingEmpty());
  ASSERT_TRUE(Pump([&] { return Heard1013() == 1; }));
  // Rising in-flight texts on the play log, named after the pack.
  std::vector<float> shown;
  for (const auto& line : downloads)
    if (line.rfind("level 2: ", 0) == 0 && line.back() == '%') shown.push_back(std::stof(line.substr(9)));
  ASSERT_GE(shown.size(), 3u);
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](float v) { return v > 0 && v < 100; }), 0);
  // The view goes 0.1 s after the end.
  RunFor(0.2);
  EXPECT_FALSE(ViewAt(point));
  EXPECT_TRUE(DownLoadManager::downloadArr2.empty());
  EXPECT_FALSE(DownLoadManager::GameHasBeginDownLoad);
}

TEST_F(LevelQueueTest, AnUpToDateLevelAnswersAtOnce) {
  packs.tree->Level(2, "1.0.1");
  Publish();
  auto* point = Point(2);
  Calls first;
  Request(2, point, first);
  ASSERT_TRUE(Pump([&] { return first.end == 1; }, 30));

  // With EndWithOutDownLoad: that one only.
  Calls second;
  Request(2, point, second);
  ASSERT_TRUE(Pump([&] { return second.without == 1; }));
  EXPECT_EQ(second.end, 0);
  // Without it, in the hall: the level becomes the current game, then DownLoadEnd.
  bingo::Player::gameId = 1;
  Calls third;
  Request(2, point, third, false);
  ASSERT_TRUE(Pump([&] { return third.end == 1; }));
  EXPECT_EQ(bingo::Player::gameId, 2);
  EXPECT_EQ(bingo::Player::gameSceneName, "Game2");
  EXPECT_TRUE(manager->isNeedToJumpToReady);
  RunFor(0.2);
  EXPECT_FALSE(ViewAt(point));
}

TEST_F(LevelQueueTest, OneRunsOneWaitsANewerRequestReplacesTheWaitingOne) {
  for (int id : {2, 3, 4}) packs.tree->Level(id, "1.0.1", {}, 100000);
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 0, 30);
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  auto* p4 = Point(4);
  Calls c2, c3, c4;
  Request(2, p2, c2);
  ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
  Request(3, p3, c3);
  ASSERT_TRUE(Pump([&] { return TextOf(ViewAt(p3)) == "Waiting"; }));
  ASSERT_EQ(DownLoadManager::downloadArr2.size(), 2u);
  // A request for the waiting level does nothing.
  Request(3, p3, c3);
  RunFor(0.5);
  EXPECT_EQ(DownLoadManager::downloadArr2.size(), 2u);
  // A third replaces the waiting one, whose view goes at once and whose requester hears nothing.
  Request(4, p4, c4);
  ASSERT_TRUE(Pump([&] { return TextOf(ViewAt(p4)) == "Waiting"; }));
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(ViewAt(p3));
  ASSERT_EQ(DownLoadManager::downloadArr2.size(), 2u);
  EXPECT_EQ(DownLoadManager::downloadArr2[1]->gameid, 4);
  packs.server->ClearFaults();
  ASSERT_TRUE(Pump([&] { return c2.end == 1 && c4.end == 1; }, 60));
  EXPECT_EQ(c3.end + c3.fail + c3.without, 0);
  EXPECT_EQ(Persisted("Game/Game4/HotfixMain.lua.txt"), packs.tree->Read("Game/Game4/HotfixMain.lua.txt"));
  EXPECT_FALSE(PersistedExists("Game/Game3/HotfixMain.lua.txt"));
}

TEST_F(LevelQueueTest, TappingTheDownloadingLevelAgainRestartsItFromItsVersionCheck) {
  packs.tree->Level(2, "1.0.1", {}, 100000);
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 1, 40);
  auto* point = Point(2);
  Calls first, again;
  Request(2, point, first);
  ASSERT_TRUE(Pump([&] { return ViewAt(point) && ViewAt(point)->isBeganDownload; }));
  CheckPointManager* job = ViewAt(point);
  Request(2, point, again);
  ASSERT_TRUE(Pump([&] { return first.end == 1; }, 60));
  EXPECT_TRUE(Parked(job)) << "the same job, restarted, ended";
  EXPECT_EQ(engine::SceneObject::FindAll<CheckPointManager>(true).size(), 1u);
  const auto versions = packs.Paths("Game/Game2/HotfixMain");
  EXPECT_GE(versions.size(), 3u) << "the pre-check, the job's check, and both again";
  EXPECT_EQ(again.end, 0) << "a restart's callbacks are not used";
  EXPECT_EQ(Persisted("Game/Game2/Game2Res/game2res.respak"), packs.tree->Read("Game/Game2/Game2Res/game2res.respak"));
}

TEST_F(LevelQueueTest, ViewsAreParkedBeforeAHallChangeAndComeBackToTheirPoints) {
  for (int id : {2, 3}) packs.tree->Level(id, "1.0.1", {}, 100000);
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 0, 30);
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  Calls c2, c3;
  Request(2, p2, c2);
  ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
  Request(3, p3, c3);
  ASSERT_TRUE(Pump([&] { return TextOf(ViewAt(p3)) == "Waiting"; }));
  CheckPointManager* head = ViewAt(p2);
  CheckPointManager* waiting = ViewAt(p3);

  DownLoadManager::SaveDownloadObj();
  EXPECT_TRUE(Parked(head));
  EXPECT_TRUE(Parked(waiting));
  EXPECT_EQ(TextOf(waiting), "Waiting") << "parking leaves the texts";

  // The hall is built again: new points, the old ones gone.
  engine::Destroy(p2);
  engine::Destroy(p3);
  engine::Runtime::RunFrames(1);
  auto* n2 = Point(2);
  auto* n3 = Point(3);
  DownLoadManager::DeleteNullObj();
  DownLoadManager::SetTheProgressViewToBigMapPoint(n2);
  DownLoadManager::SetTheProgressViewToBigMapPoint(n3);
  EXPECT_EQ(ViewAt(n2), head);
  EXPECT_EQ(TextOf(head), "0%");
  EXPECT_EQ(ViewAt(n3), waiting);
  EXPECT_EQ(TextOf(waiting), "Waiting");

  // The pop-up layer's copies are parked too, so closing the windows does not take them.
  mid->blackBg->SetActive(true);
  waiting->GetTransform().SetParent(mid->blackBg.Get(), false);
  DownLoadManager::SaveDownloadObjInMidCanvasPush();
  EXPECT_TRUE(Parked(waiting));
  // ClearObj destroys every view; the queue stays.
  DownLoadManager::ClearObj();
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(DownLoadManager::objArr.empty());
  EXPECT_FALSE(ViewAt(n2));
}

TEST_F(LevelQueueTest, AJobWhoseViewWentWithTheHallLeavesTheQueueAndTheWaitingOneStarts) {
  for (int id : {2, 3}) packs.tree->Level(id, "1.0.1", {}, 100000);
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 0, 30);
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  Calls c2, c3;
  Request(2, p2, c2);
  ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
  Request(3, p3, c3);
  ASSERT_TRUE(Pump([&] { return DownLoadManager::downloadArr2.size() == 2; }));
  // The hall goes without parking: the head's view (under its point) goes with it.
  engine::Destroy(p2);
  packs.server->ClearFaults();
  ASSERT_TRUE(Pump([&] { return c3.end == 1; }, 60));
  EXPECT_EQ(c2.end, 0);
  EXPECT_EQ(Persisted("Game/Game3/HotfixMain.lua.txt"), packs.tree->Read("Game/Game3/HotfixMain.lua.txt"));
  EXPECT_FALSE(PersistedExists("Game/Game2/HotfixMain.lua.txt")) << "the stopped job committed nothing";
}

TEST_F(LevelQueueTest, AFailedHeadLeavesTheQueueAndADiscardedRequestTakesItsView) {
  for (int id : {2, 3}) packs.tree->Level(id, "1.0.1", {}, 100000);
  Publish();
  auto* p2 = Point(2);
  auto* p3 = Point(3);

  // A fresh request whose version file is missing: the toast, no callback, the view discarded.
  packs.Fault("Game/Game2/HotfixMain.lua.txt", devserver::FaultMode::NotFound, 1);
  Calls lost;
  Request(2, p2, lost);
  ASSERT_TRUE(Pump([&] { return Toast() == "Download Error"; }));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(lost.end + lost.fail + lost.without, 0);
  EXPECT_TRUE(DownLoadManager::downloadArr2.empty());
  EXPECT_EQ(static_cast<int>(engine::SceneObject::FindAll<CheckPointManager>(true).size()), 0)
      << "the discarded request's view went with it";

  // A head whose check fails after a restart (the level tapped again) leaves the queue and the
  // waiting job starts.
  packs.Fault("Game/Game2/Game2Res/Game2Res", devserver::FaultMode::Slow, 0, 300);
  Calls c2, c3;
  Request(2, p2, c2);
  ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
  Request(3, p3, c3);
  ASSERT_TRUE(Pump([&] { return DownLoadManager::downloadArr2.size() == 2; }));
  ClearToast();
  packs.Fault("Game/Game2/HotfixMain.lua.txt", devserver::FaultMode::NotFound, 1);
  Calls ignored;
  Request(2, p2, ignored);
  ASSERT_TRUE(Pump([&] { return c3.end == 1; }, 60)) << "the waiting job started once the head failed";
  EXPECT_EQ(Toast(), "Download Error");
  EXPECT_EQ(c2.end + c2.fail + ignored.end + ignored.fail, 0);
  RunFor(0.2);
  EXPECT_FALSE(ViewAt(p2)) << "the failed head's view goes 0.1 s later";
}

TEST_F(LevelQueueTest, ATimedOutHeadGivesWayAndItsLateDownloadStillCommits) {
  for (int id : {2, 3}) packs.tree->Level(id, "1.0.1", {}, 40000);
  Publish();
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Slow, 1, 200);
  auto* p2 = Point(2);
  auto* p3 = Point(3);
  Calls c2, c3;
  Request(2, p2, c2);
  ASSERT_TRUE(Pump([&] { return ViewAt(p2) && ViewAt(p2)->isBeganDownload; }));
  CheckPointManager* head = ViewAt(p2);
  Request(3, p3, c3);
  ASSERT_TRUE(Pump([&] { return DownLoadManager::downloadArr2.size() == 2; }));
  // 600 s of engine time in the download phase.
  head->beganDownloadTimer = 0.05f;
  ASSERT_TRUE(Pump([&] { return c2.fail == 1; }));
  EXPECT_TRUE(Parked(head));
  ASSERT_TRUE(Pump([&] { return c3.end == 1 && c2.end == 1; }, 60)) << "the next job started; the late one ended";
  EXPECT_EQ(Persisted("Game/Game2/HotfixMain.lua.txt"), packs.tree->Read("Game/Game2/HotfixMain.lua.txt"));
  EXPECT_TRUE(Pump([&] { return Heard1013() == 2; }));
  RunFor(0.2);
  EXPECT_TRUE(engine::SceneObject::FindAll<CheckPointManager>(true).empty());
}

TEST_F(LevelQueueTest, PercentTextsOfOneAndTwoItems) {
  auto* point = Point(2);
  Calls calls;
  packs.tree->Level(2, "1.0.1");
  Publish();
  Request(2, point, calls);
  ASSERT_TRUE(Pump([&] { return calls.end == 1; }, 30));
  // A job made directly, with one and then two items in the shared list.
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("ProgressModel");
  auto* job = engine::Clone(prefab)->Get<CheckPointManager>();
  job->TakeWidgets();
  CheckPointManager::loadQuene = {std::make_shared<bingo::MyLoadQuene>()};
  job->downloadIndex = 0;
  job->Progress(42, false);
  EXPECT_EQ(TextOf(job), "42.0%");
  CheckPointManager::loadQuene.push_back(std::make_shared<bingo::MyLoadQuene>());
  job->downloadIndex = 1;
  job->Progress(50, false);
  EXPECT_EQ(TextOf(job), "75.0%");
  job->Progress(50, true);
  EXPECT_EQ(TextOf(job), "Downloading Failed");
  RunFor(2.1);
  EXPECT_EQ(TextOf(job), "0%") << "parked 2 s after the error";
  EXPECT_TRUE(Parked(job));
}

TEST_F(LevelQueueTest, TheGameServerHandOverEntersTheReadyRoomOnlyFromTheHall) {
  manager->isNeedToJumpToReady = true;
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtReadyScene;
  manager->Command_NetOpen(nullptr);
  EXPECT_TRUE(manager->isNeedToJumpToReady);
  EXPECT_EQ(bingo::Player::currentScene, bingo::PlayerCurrentScene::PlayerAtReadyScene);
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
  manager->Command_NetOpen(nullptr);
  EXPECT_FALSE(manager->isNeedToJumpToReady);
  EXPECT_EQ(bingo::Player::currentScene, bingo::PlayerCurrentScene::PlayerAtReadyScene);
  EXPECT_EQ(LogCount("CheckPointManager  游戏服务器 连接成功"), 2);
}

TEST_F(LevelQueueTest, TheManagerIsOnePerRunAndMarksARestartOutsideTheHall) {
  EXPECT_EQ(DownLoadManager::Instance.Get(), manager);
  EXPECT_TRUE(DownLoadManager::isRestartDownload) << "set when the manager is created";
  auto* second = engine::SceneObject::Create("DownLoadManager2");
  second->Add<DownLoadManager>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::SceneObject::FindGlobal("DownLoadManager2"), nullptr);
  EXPECT_EQ(DownLoadManager::Instance.Get(), manager);

  DownLoadManager::isRestartDownload = false;
  DownLoadManager::GameHasBeginDownLoad = true;
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(DownLoadManager::isRestartDownload) << "in the hall";
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtReadyScene;
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(DownLoadManager::isRestartDownload);
  DownLoadManager::GameHasBeginDownLoad = false;
}

}  // namespace

namespace {

TEST_F(LevelQueueTest, EntryFaultsShowOnTheViewAndLeaveTheInstalledPackAsItWas) {
  packs.tree->Level(2, "1.0.1", {"game2shared.respak"}, 20000);
  Publish();
  auto* point = Point(2);

  // A server error on the first request of the bundle: the text, the park 2 s later, and the
  // downloader's retry completes the job.
  packs.Fault("Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Error, 1);
  Calls retried;
  Request(2, point, retried);
  ASSERT_TRUE(Pump([&] { return std::find(downloads.begin(), downloads.end(), "level 2: Downloading Failed") != downloads.end(); }, 30));
  ASSERT_TRUE(Pump([&] { return retried.end == 1; }, 30));
  EXPECT_EQ(retried.fail, 0);
  const auto installed = Tree("Game/Game2");
  EXPECT_EQ(installed.at("Game2Res/game2res.respak"), engine::Sha256Hex(packs.tree->Read("Game/Game2/Game2Res/game2res.respak")));
  RunFor(0.5);

  // A newer version whose dependency arrives with wrong bytes of the right length, and then one whose
  // bundle is cut short on every request: refused, retried, given up; the pack stays as it was.
  struct Case {
    const char* what;
    const char* file;
    devserver::FaultMode mode;
    int64_t arg;
    const char* logged;
  };
  const Case cases[] = {
      {"wrong bytes on a dependency", "Game/Game2/Game2Res/game2shared.respak", devserver::FaultMode::Corrupt, 0,
       "pack file refused (digest mismatch): Game/Game2/Game2Res/game2shared.respak"},
      {"the bundle cut short", "Game/Game2/Game2Res/game2res.respak", devserver::FaultMode::Cut, 1000, "下载失败:"},
  };
  int n = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    packs.tree->Level(2, "1.0." + std::to_string(n), {"game2shared.respak"}, 20000 + static_cast<size_t>(n));
    Publish();
    packs.server->ClearFaults();
    packs.Fault(c.file, c.mode, 0, c.arg);
    bingo::ResourceLinks::loadShowTips.clear();
    log.Clear();
    Calls calls;
    Request(2, point, calls);
    ASSERT_TRUE(Pump([&] { return bingo::ResourceLinks::loadShowTips == "Updating Game Failed!"; }, 60));
    EXPECT_GE(LogCount(c.logged), 1);
    EXPECT_EQ(calls.end, 0);
    EXPECT_EQ(Tree("Game/Game2").at("Game2Res/game2res.respak"), installed.at("Game2Res/game2res.respak"));
    EXPECT_EQ(Tree("Game/Game2").at("HotfixMain.lua.txt"), installed.at("HotfixMain.lua.txt"));
    // Only the time-out ends the job now; the queue moves on.
    ASSERT_FALSE(DownLoadManager::downloadArr2.empty());
    DownLoadManager::downloadArr2[0]->beganDownloadTimer = 0.05f;
    ASSERT_TRUE(Pump([&] { return calls.fail == 1; }));
    EXPECT_TRUE(DownLoadManager::downloadArr2.empty());
    RunFor(0.5);
  }
}

}  // namespace
