// The pre-downloads that run on the download manager: the timed activities of the hall's entries 5 s
// after the hall map starts (event 1037 per finished pack), and the pet bundle of a round, which never
// exists locally unless whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "PackWorld.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "network/GameManagerStatics.h"
#include "network/Package.h"
#include "resources/CheckActiveManager.h"
#include "resources/CheckPointManager.h"
#include "resources/DownLoadManager.h"

namespace {

using bingo::DownLoadManager;

// Builds on the pack world and reads event 1037 back out of the recorded packages, so that a test
// can wait for finished packs and compare their ids.
class PreDownloadTest : public resourcestest::PackWorld {
 protected:
  // The base set-up runs first because Pump needs the world it builds. If
  // CheckActiveManager::Instance does not appear in time, the fatal assertion makes gtest skip the
  // test body.
  void SetUp() override {
    PackWorld::SetUp();
    ASSERT_TRUE(Pump([] { return static_cast<bool>(bingo::CheckActiveManager::Instance); }));
  }
  // Tests poll this inside a Pump condition, so the same packages are read repeatedly.
  // ResetLocalMessage comes before ReadInt so that a later pass finds the id again; ids come back
  // in the order they were heard.
  std::vector<int32_t> Heard1037() const {
    std::vector<int32_t> ids;
    for (const auto& p : heard) {
      if (static_cast<int>(p->msgid) != 1037) continue;
      p->ResetLocalMessage();
      ids.push_back(p->ReadInt());
    }
    return ids;
  }
};

TEST_F(PreDownloadTest, TheTimedActivitiesOfTheHallsEntriesArriveOneAfterAnother) {
  // Type 2 rows 6 and 7 are hall entries, 8 is not, 5 is not of type 2.
  for (int id : {5, 6, 7, 8}) {
    packs.tree->Activity(id, "Activity", "1.0.1");
    SystemRow(id, id == 5 ? 1 : 2, "Activity/X/x.respak");
  }
  Publish();
  // Id 5 is in the array but its row has type 1, 8 has type 2 but is not in the array, and 0 gets
  // no row here. That leaves 7 and 6 to download.
  bingo::GameManagerStatics::hallEntryIdArr = {0, 5, 7, 6};
  auto* hall = MakeRecorder("HallMap", "hall")->Get<testsupport::RecordingBehaviour>();
  hall->StartRoutine(manager->GetTimeActiveAndDownLoadAll1());
  // Stops just short of the 5 s delay, so a request made too early shows up in the server's path
  // list.
  RunFor(4.8);
  EXPECT_TRUE(packs.Paths("Activity").empty()) << "nothing before 5 s";
  ASSERT_TRUE(Pump([&] { return Heard1037().size() == 2; }, 30));
  // Handed over in the table's order; each announced when its pack is done.
  auto ids = Heard1037();
  // The order in which the packs finish is not part of the check: 7 then 6 and 6 then 7 both sort
  // to {6, 7}.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{6, 7}));
  EXPECT_TRUE(DownLoadManager::ActiveArr.empty());
  EXPECT_TRUE(DownLoadManager::ActiveArrHasDownLoadOver);
  EXPECT_FALSE(PersistedExists("Activity/Activity8"));
  EXPECT_FALSE(PersistedExists("Activity/Activity5"));
  EXPECT_EQ(LogCount("某个活动下载完了，刷新该活动的显示 sysId：6"), 1);
}

TEST_F(PreDownloadTest, LeavingTheHallWithinFiveSecondsRequestsNothingAndNoRowLeavesTheFlagUnset) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  bingo::GameManagerStatics::hallEntryIdArr = {0, 6};
  auto* hallObject = MakeRecorder("HallMap", "hall");
  hallObject->Get<testsupport::RecordingBehaviour>()->StartRoutine(manager->GetTimeActiveAndDownLoadAll1());
  RunFor(3);
  // The routine was started on the hall's behaviour, so destroying that object at 3 s has to end
  // it. The 5 s that follow carry the clock to 8 s, past the moment at which the request would
  // have gone out.
  engine::Destroy(hallObject);
  RunFor(5);
  EXPECT_TRUE(packs.Paths("Activity").empty());

  // No row is added for id 1, so the second stage finds nothing to hand over. It is called
  // directly here, without the 5 s wait.
  bingo::GameManagerStatics::hallEntryIdArr = {1};
  manager->GetTimeActiveAndDownLoadAll2();
  RunFor(1);
  EXPECT_TRUE(packs.Paths("Activity").empty());
  EXPECT_FALSE(DownLoadManager::ActiveArrHasDownLoadOver) << "the pre-download runs again at the next hall";
}

TEST_F(PreDownloadTest, APetBundleDownloadsOnceAndCountsAsCurrentOnlyWhenWholeAndNotEmpty) {
  packs.tree->Pet(1);
  Publish();
  auto* button = MakeRect("PetButton", MakeCanvas("Hall"), {0, 0}, {100, 100});
  int end = 0, fail = 0, without = 0;
  // One counter per outcome: finished, failed, and nothing to download. The exact counts show
  // which callback ran and how often.
  auto ask = [&] {
    manager->DownLoadPetAB(1, &button->GetTransform(), {0, 0}, true, [&] { ++end; }, [&] { ++fail; },
                           [&] { ++without; });
  };
  // An empty local file is no bundle: it is fetched again.
  std::filesystem::create_directories(persistent / "Common/Pet_1");
  std::ofstream(persistent / "Common/Pet_1/pet_1.respak").close();
  packs.Fault("Common/Pet_1/pet_1.respak", devserver::FaultMode::Slow, 1, 50);
  ask();
  ASSERT_TRUE(manager->HasBeganDownloadPet);
  ASSERT_TRUE(manager->progressModel);
  EXPECT_EQ(manager->progressModel->Parent(), button) << "the view shows on the button";
  ask();  // ignored while it runs
  ASSERT_TRUE(Pump([&] { return end == 1; }, 30));
  // Both counters start at 0 and only grow, so a sum of 0 means that neither callback ran.
  EXPECT_EQ(fail + without, 0);
  // A single request proves that the second ask started no download of its own.
  EXPECT_EQ(packs.Paths("Common/Pet_1/pet_1.respak").size(), 1u);
  EXPECT_EQ(Persisted("Common/Pet_1/pet_1.respak"), packs.tree->Read("Common/Pet_1/pet_1.respak"));
  EXPECT_EQ(manager->progressModel->Parent(), &mid->Object()) << "parked at the end";
  // Now current: no download.
  ask();
  // No frames run between the ask and this check, so the callback for a current bundle has to come
  // within the call itself.
  EXPECT_EQ(without, 1);
}

TEST_F(PreDownloadTest, ACutPetBundleFailsAtOnceAndTheRetryEndsItWithNoHalfBundleOnDisk) {
  packs.tree->Pet(1);
  Publish();
  auto* button = MakeRect("PetButton", MakeCanvas("Hall"), {0, 0}, {100, 100});
  int end = 0, fail = 0;
  bool halfSeen = false;
  packs.Fault("Common/Pet_1/pet_1.respak", devserver::FaultMode::Cut, 1, 1000);
  manager->DownLoadPetAB(1, &button->GetTransform(), {0, 0}, true, [&] { ++end; }, [&] { ++fail; }, {});
  // The condition doubles as a probe: each time it runs before the end, it looks for the bundle at
  // its final path. The end is tested first, because from then on the committed file is there
  // rightly and must not count as half.
  ASSERT_TRUE(Pump([&] {
    if (end == 1) return true;
    halfSeen = halfSeen || PersistedExists("Common/Pet_1/pet_1.respak");
    return false;
  }, 30));
  EXPECT_EQ(fail, 1) << "the entry error is reported at once, although the downloader retries";
  EXPECT_FALSE(halfSeen) << "nothing lies in the pack before the whole bundle is committed";
  EXPECT_EQ(Persisted("Common/Pet_1/pet_1.respak"), packs.tree->Read("Common/Pet_1/pet_1.respak"));
  EXPECT_TRUE(StagingEmpty());
}

}  // namespace
