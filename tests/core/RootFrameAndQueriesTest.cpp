// The root object's frame step after the tick (a new activity updater whenever there is none, the
// hall count-downs), its two hall queries, and its small routines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/TableRegistry.h"
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "core/CoreFixture.h"
#include "engine/scene/Scenes.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "resources/CheckActiveManager.h"

namespace {

using bingo::CheckActiveManager;
using bingo::GameManager;
using engine::SceneObject;

// The other fields keep their defaults. The pointer goes into the array the frame step works on,
// so a test reads the result from the same record it put in.
std::shared_ptr<bingo::SystemUIBtnModel> Entry(int32_t id, float countDown) {
  auto e = std::make_shared<bingo::SystemUIBtnModel>();
  e->Id = id;
  e->countDownTime = countDown;
  return e;
}

// Counts by exact name: the template's name with "(Clone)" appended. An updater made by hand under
// another name, such as "OtherUpdater" below, is not counted.
int CopiesOfTheUpdater() {
  int n = 0;
  SceneObject::ForEachInWorld(
      [&](SceneObject& o) { n += o.Name() == std::string(GameManager::kActiveProgressModel) + "(Clone)"; }, true);
  return n;
}

class RootFrame : public testsupport::CoreWorld {
 protected:
  // CompletedPicturesQuery writes rows straight into the static csvBigMapModel::dict, which
  // outlives the fixture, so the tables are reset for the next test.
  void TearDown() override {
    bingo::TableRegistry::ResetAll();
    CoreWorld::TearDown();
  }
};

TEST_F(RootFrame, OneUpdaterCopyPerLossKeptAcrossSceneLoads) {
  // The fixture alone makes no copy; the first one comes from the root object's step in the frame
  // below.
  EXPECT_EQ(CopiesOfTheUpdater(), 0);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(CopiesOfTheUpdater(), 1);
  ASSERT_TRUE(CheckActiveManager::Instance);
  SceneObject* first = &CheckActiveManager::Instance->Object();
  EXPECT_TRUE(first->IsSurvivor());
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(CopiesOfTheUpdater(), 1) << "none while the instance lives";

  // Destruction takes effect at the end of a frame. In the next frame the root object still sees a
  // live instance and copies nothing, and only the frame after that brings the new copy.
  engine::Destroy(first);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(CopiesOfTheUpdater(), 0) << "the loss shows at the end of the frame";
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(CopiesOfTheUpdater(), 1);
  SceneObject* second = &CheckActiveManager::Instance->Object();

  // The scene has no root objects, so an updater found after the load cannot have come from the
  // scene itself.
  Builtin(testsupport::BundleBuilder("resources")
              .AddScene("1Main", nlohmann::json{{"scene", "1Main"}, {"roots", nlohmann::json::array()}}));
  ASSERT_TRUE(engine::Scenes::Load("1Main"));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  EXPECT_EQ(CopiesOfTheUpdater(), 1);
  // A count of 1 would also fit a copy that was lost and replaced, so the object's address is
  // compared as well.
  EXPECT_EQ(&CheckActiveManager::Instance->Object(), second) << "the copy survives the load";
}

TEST_F(RootFrame, ALaterUpdaterCopyDestroysItself) {
  engine::Runtime::RunFrames(1);
  CheckActiveManager* live = CheckActiveManager::Instance.Get();
  ASSERT_TRUE(live);
  // This updater is added while the instance is already taken. The newcomer goes, with its whole
  // object, and the static instance keeps pointing at the first one.
  SceneObject* other = SceneObject::Create("OtherUpdater");
  other->Add<CheckActiveManager>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(SceneObject::FindGlobal("OtherUpdater"), nullptr);
  EXPECT_EQ(CheckActiveManager::Instance.Get(), live);
}

TEST_F(RootFrame, AMissingUpdaterTemplateIsLoggedOnceAndCopiesNothing) {
  // The bundle holds a sound clip but no updater template. Each of the ten frames finds no
  // instance and nothing to copy, yet the log gets a single line.
  Builtin(testsupport::BundleBuilder("resources").Clip("Audio/Hall/Click_effect", 0.2), false);
  engine::Runtime::RunFrames(10);
  EXPECT_EQ(CopiesOfTheUpdater(), 0);
  EXPECT_FALSE(CheckActiveManager::Instance);
  EXPECT_EQ(Logged("ActiveProgressModel is missing"), 1);

  // A template without the updater is not copied again in every frame.
  Builtin(testsupport::BundleBuilder("resources").AddTemplate(GameManager::kActiveProgressModel,
                                                             nlohmann::json{{"name", "ActiveProgressModel"}}),
          false);
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(CopiesOfTheUpdater(), 0);
}

TEST_F(RootFrame, CountDownsMoveOnlyWhileAboveZeroAndMayEndBelowIt) {
  // One running value, two that must stay untouched, and one that crosses zero: 0.05 goes to about
  // 0.017 after one frame of 1/30 s and to about -0.017 after the second, where it stops.
  GameManager::hallEntryModelArr = {Entry(1, 2.5f), Entry(2, 0), Entry(3, -1), Entry(4, 0.05f)};
  // Four frames take 0.11 to about -0.023, and then it stops like the hall entries.
  GameManager::discountMallOpenTime = 0.11f;
  engine::Runtime::RunFrames(1);  // the start frame counts down too
  engine::Runtime::RunFrames(29);
  const float frame = 1.0f / 30;
  auto& arr = GameManager::hallEntryModelArr;
  // Thirty frames of 1/30 s take off one second: 2.5 - 1 = 1.5.
  EXPECT_NEAR(arr[0]->countDownTime, 1.5f, 1e-4);
  EXPECT_EQ(arr[1]->countDownTime, 0.0f);
  EXPECT_EQ(arr[2]->countDownTime, -1.0f);
  EXPECT_LT(arr[3]->countDownTime, 0.0f) << "not clamped";
  // Only a value above zero is lowered, and by one frame at a time, so it can never end more than
  // one frame below zero.
  EXPECT_GT(arr[3]->countDownTime, -frame - 1e-4f);
  EXPECT_LT(GameManager::discountMallOpenTime, 0.0f);
  EXPECT_GT(GameManager::discountMallOpenTime, -frame - 1e-4f);

  // At half speed thirty frames take off only 0.5 s, from 1.5 to 1.0. The scale is global, so it
  // is put back before the check.
  engine::Time::SetScale(0.5);
  engine::Runtime::RunFrames(30);
  engine::Time::SetScale(1);
  EXPECT_NEAR(arr[0]->countDownTime, 1.0f, 1e-4) << "the scaled frame time";
}

TEST_F(RootFrame, HallEntryCountDownQuery) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<bingo::SystemUIBtnModel>> entries;
    int32_t id;
    int32_t expected;
  };
  // The result is rounded down, not cut towards zero: 12.9 gives 12, but -0.01 gives -1. Among
  // equal ids a record at 0 is passed over, so 7.5 answers with 7 and the 3 behind it is not used.
  // A result of 0 can therefore mean either an absent id or a finished count-down.
  const std::vector<Case> cases = {
      {"absent id", {Entry(1, 30)}, 9, 0},
      {"exactly 0", {Entry(1, 0)}, 1, 0},
      {"a fraction", {Entry(1, 12.9f)}, 1, 12},
      {"just below 0", {Entry(1, -0.01f)}, 1, -1},
      {"first non-zero among equal ids", {Entry(5, 0), Entry(5, 7.5f), Entry(5, 3)}, 5, 7},
      {"a null record is skipped", {nullptr, Entry(5, 2)}, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::hallEntryModelArr = c.entries;
    EXPECT_EQ(gm->GetHallEntryModelCountDownTimeWithId(c.id), c.expected);
  }
}

TEST_F(RootFrame, CompletedPicturesQuery) {
  // Puts a map row into the table's dictionary under its own Id, without reading a table file.
  auto row = [](int32_t id, std::vector<int32_t> rowsAndColumns) {
    auto m = std::make_shared<bingo::BigMapModel>();
    m->Id = id;
    m->RowsAndColumns = std::move(rowsAndColumns);
    bingo::csvBigMapModel::dict.Set(id, m);
  };
  row(1, {3, 4});     // 12 pieces
  row(2, {12});       // one number
  row(3, {2, 3, 4});  // three numbers
  row(4, {2, 2});
  struct Case {
    const char* name;
    std::map<int32_t, int32_t> counts;
    int32_t expected;
  };
  // A picture counts as complete when the collected number reaches rows times columns: 20 of 12
  // and 4 of 4 give 2. Only rows with exactly two numbers take part, so 100 pieces for map 3 do
  // not count although 2 x 3 x 4 is just 24.
  const std::vector<Case> cases = {
      {"none collected", {}, 0},
      {"below the product", {{1, 11}}, 0},
      {"at the product", {{1, 12}}, 1},
      {"above the product", {{1, 20}, {4, 4}}, 2},
      {"one number never counts", {{2, 100}}, 0},
      {"three numbers never count", {{3, 100}}, 0},
      {"no map row", {{9, 100}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bingo::Player::pictureCountDict = c.counts;
    EXPECT_EQ(gm->GetNumWhichGamePointGetAllPic(), c.expected);
  }
}

TEST_F(RootFrame, WaitAndDoRunsTheActionOnceAfterTheScaledWait) {
  engine::Runtime::RunFrames(1);
  int runs = 0;
  gm->WaitAndDoSthWithStartCoroutine(0.5f, [&] { ++runs; });
  // 0.45 s and then 0.55 s in total enclose the wait of 0.5 s, which leaves room for whole frames.
  engine::Runtime::RunFor(0.45);
  EXPECT_EQ(runs, 0);
  engine::Runtime::RunFor(0.1);
  EXPECT_EQ(runs, 1);
  engine::Runtime::RunFor(2);
  EXPECT_EQ(runs, 1);

  auto handle = gm->StartRoutine(gm->Close());
  // The count is exactly 1 only because the earlier waits have ended by now. Two frames last about
  // 0.067 s, enough for the routine's 0.04 s, while one frame of 0.033 s would not be.
  EXPECT_EQ(gm->RunningRoutineCount(), 1u);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(gm->RunningRoutineCount(), 0u) << "Close waits 0.04 s and ends";
}

}  // namespace
