// What scripts reach of the root object: its statics and round fields (live), the network state
// enumeration, the wait-and-do routine, the routines that start on the root object, and the
// development table routine against a loopback table server.
#include <gtest/gtest.h>

#include <string>

#include "config/TableRegistry.h"
#include "engine/base/Clock.h"
#include "core/CoreFixture.h"
#include "core/bind/CoreBindings.h"
#include "engine/platform/Settings.h"
#include "network/GameManagerStatics.h"
#include "resources/CheckActiveManager.h"
#include "scripting/ScriptEnv.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace {

using bingo::GameManager;

class RootScriptFields : public testsupport::CoreWorld {
 protected:
  // The frame lets the root object start and make its updater copy, so every test here begins with
  // a started root object and a live CheckActiveManager.
  void SetUp() override {
    CoreWorld::SetUp();
    bingo::RegisterCoreBindings();
    engine::Runtime::RunFrames(1);
  }

  // The chunks run in one shared environment, so a global set by one call can be read by the next.
  // A failed script ends only this helper, not the test.
  void Exec(const std::string& code) {
    auto result = bingo::ScriptEnv::Shared().DoString(code, "test", "test");
    ASSERT_TRUE(result.ok) << result.error;
  }
};

// Values go both ways: the test sets some in C++ for the script to read, and the script sets
// others that C++ reads back.
TEST_F(RootScriptFields, StaticsAndRoundFieldsAreTheRootObjectsOwn) {
  // Lists keep their zero-based index in scripts, so hallEntryIdArr[1] is the second element, 7,
  // and ballArr[1] is 15.
  GameManager::hallEntryIdArr = {1, 7};
  gm->ballArr = {3, 15};
  Exec(R"(
    assert(GameManager.GameNetStatu == GameNetStatu.NetOk)
    assert(GameNetStatu.HeartNetDisconnection == 3)
    assert(GameManager.LuaGCInterval == 1.0)
    assert(GameManager.bInit == true)
    assert(GameManager.ApkBuildVersionCode == 210018)
    assert(GameManager.hallEntryIdArr[1] == 7)
    GameManager.HostUrl = "http://scripts/bingo"
    GameManager.hasInitGame = true
    GameManager.GameNetStatu = GameNetStatu.HeartNetBad
    GameManager.consumeArr:Add(9)
    local gm = GameManager.Instance
    assert(gm.ballArr.Count == 2 and gm.ballArr[1] == 15)
    gm.ballArr:Add(42)
    gm.gameStatu = 2
    gm.gameHasStartTime = 31
    gm.RoundEndTime = DateTime(2024, 5, 6, 7, 8, 9)
    gm.isTestFriendModel = true
    local called = 0
    gm.TouristFaceBookLoginSuccessCallBack = function() called = called + 1 end
    gm.TouristFaceBookLoginSuccessCallBack()
    assert(called == 1)
    assert(gm.GameSceneAB == nil)
    assert(not pcall(function() GameManager.LuaGCInterval = 2 end), "read-only")
  )");
  EXPECT_EQ(GameManager::HostUrl, "http://scripts/bingo");
  EXPECT_TRUE(GameManager::hasInitGame);
  EXPECT_EQ(GameManager::GameNetStatu, bingo::GameNetStatu::HeartNetBad);
  // The script's Add must reach the static vector itself. Had it worked on a copy, the vector
  // would still be empty here.
  EXPECT_EQ(GameManager::consumeArr, std::vector<int32_t>{9});
  // The 42 lands behind the two values set in C++, so the script changed the same list in place.
  EXPECT_EQ(gm->ballArr, (std::vector<int32_t>{3, 15, 42}));
  EXPECT_EQ(gm->gameStatu, 2);
  EXPECT_EQ(gm->gameHasStartTime, 31);
  // The script's DateTime arrives as ticks, which are compared with the ticks of the same calendar
  // time.
  EXPECT_EQ(gm->RoundEndTime.Ticks, engine::Clock::TicksOf(2024, 5, 6, 7, 8, 9));
  EXPECT_TRUE(gm->isTestFriendModel);
  // The script function stays stored in the C++ field after the chunk that made it has ended.
  ASSERT_TRUE(gm->TouristFaceBookLoginSuccessCallBack);
}

TEST_F(RootScriptFields, WaitAndDoRunsTheScriptFunctionOnceAndRoutinesStartOnTheRoot) {
  // The counter is a global on purpose: the later chunks could not see a local.
  Exec(R"(
    runs = 0
    GameManager.Instance:WaitAndDoSthWithStartCoroutine(0.5, function() runs = runs + 1 end)
  )");
  engine::Runtime::RunFor(0.45);
  Exec("assert(runs == 0)");
  engine::Runtime::RunFor(0.1);
  Exec("assert(runs == 1)");
  engine::Runtime::RunFor(1);
  Exec("assert(runs == 1)");

  // The root object may already have routines of its own, so the checks count from this number and
  // not from zero.
  const size_t before = gm->RunningRoutineCount();
  Exec("GameManager.Instance:Close() GameManager.Instance:InitGame()");
  // Two routines were started but only one is still running straight after the calls. It ends
  // within the next two frames, about 0.067 s.
  EXPECT_EQ(gm->RunningRoutineCount(), before + 1);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(gm->RunningRoutineCount(), before);
}

TEST_F(RootScriptFields, TheLiveUpdaterIsTheScriptsInstance) {
  // Holds because SetUp has already run the frame in which the root object makes its copy.
  ASSERT_TRUE(bingo::CheckActiveManager::Instance);
  Exec("assert(CheckActiveManager.Instance.name == 'ActiveProgressModel(Clone)')");
  engine::Destroy(&bingo::CheckActiveManager::Instance->Object());
  engine::Runtime::RunFrames(1);
  // A destroyed updater reads as nil in scripts, not as a stale object. This lasts for one frame,
  // until the root object's next step makes a new copy.
  Exec("assert(CheckActiveManager.Instance == nil)");
  engine::Runtime::RunFrames(1);
  Exec("assert(CheckActiveManager.Instance ~= nil)");
}

#if defined(BINGO_DEV_TOOLS)
TEST_F(RootScriptFields, TheDevelopmentRoutineLogsTheSecondRowsAddressOrTheRowCount) {
  testsupport::HttpServer tables;
  // Settings are global, so the whole set is kept and written back after the cases.
  const engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().devTableServer = tables.Url("/dev");
  struct Case {
    const char* name;
    std::string table;
    std::string logged;
  };
  // The second row is chosen by position, not by Id: its Id 7 becomes the "Game_7" part of the
  // address. With fewer than two rows, the logged line gives the row count instead.
  const std::vector<Case> cases = {
      {"two rows", "Id,RootAssetName,SceneName\r\n1,root1,scene1\r\n7,root7,scene7\r\n",
       "startGame: " + GameManager::HostUrl + "/android/Game/Game_7 RootAssetName:root7 SceneName:scene7"},
      {"one row", "Id,RootAssetName,SceneName\r\n1,root1,scene1\r\n", "has 1 rows, the second one is needed"},
      {"no rows", "Id,RootAssetName,SceneName\r\n", "has 0 rows, the second one is needed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, a table loaded for one case could still answer in the next. The route
    // below is replaced for the same reason.
    bingo::TableRegistry::ResetAll();
    tables.Route("/dev/config/ABTable.csv", testsupport::HttpRoute{.body = c.table});
    // The wait below looks for any "startGame: " line, so one left from the previous case would
    // end it too early.
    log.Clear();
    Exec("GameManager.Instance:startGame()");
    // The table comes over a real socket, so the test waits in real time and not for a fixed
    // number of frames. All three cases end with a line of this prefix.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Logged("startGame: ") > 0; }));
    EXPECT_EQ(Logged(c.logged), 1);
  }
  engine::Settings::Current() = saved;
  bingo::TableRegistry::ResetAll();
}
#endif

}  // namespace
