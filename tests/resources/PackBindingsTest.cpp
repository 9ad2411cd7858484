// The pack classes from Lua: one script per class group drives the level queue with its observer, the
// activity updater, the pre-download's event 1037 and a per-game script set, with Lua callbacks.
#include <gtest/gtest.h>

#include "PackWorld.h"
#include "hall_map/CheckpointClick.h"
#include "network/Player.h"
#include "hall_map/HallMapRegistry.h"
#include "resources/CheckActiveManager.h"
#include "resources/QuilHotfix.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/ScriptEnv.h"

namespace {

// Lua callbacks append to a global table named trace, and the C++ side pumps frames until the
// awaited entry is there, then compares the whole list to prove the order and that nothing else
// was called.
class PackBindingsTest : public resourcestest::PackWorld {
 protected:
  void SetUp() override {
    PackWorld::SetUp();
    bingo::RegisterHallMap();
    // The manager's Instance appears only after some frames, and the scripts reach it by that
    // name, so no test may start before it is set.
    ASSERT_TRUE(Pump([] { return static_cast<bool>(bingo::CheckActiveManager::Instance); }));
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test body runs on
  // with the failure recorded.
  void Lua(const std::string& text) {
    auto r = bingo::ScriptEnv::Shared().DoString(text, "test", "test: ");
    ASSERT_TRUE(r.ok) << r.error;
  }
  // Copies the trace table into strings. A trace that is not a table, such as one no script has
  // set yet, gives an empty list, so it can be polled at any time.
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    lua_State* L = bingo::ScriptEnv::Shared().L();
    lua_getglobal(L, "trace");
    if (lua_istable(L, -1)) {
      const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        out.emplace_back(luaL_tolstring(L, -1, nullptr));
        // luaL_tolstring pushes its string on top of the fetched value, so two slots go per entry.
        // The last pop removes the table, or whatever else getglobal pushed, and leaves the stack
        // as it was found.
        lua_pop(L, 2);
      }
    }
    lua_pop(L, 1);
    return out;
  }
  bool Traced(const std::string& entry) {
    auto t = Trace();
    return std::find(t.begin(), t.end(), entry) != t.end();
  }
};

TEST_F(PackBindingsTest, AScriptQueuesALevelWithLuaCallbacksAndWatchesItsProgress) {
  packs.tree->Level(2, "1.0.1");
  Publish();
  MapRow(2);
  auto* point = MakeRect("GamePointModel(Clone)2", MakeCanvas("Hall"), {0, 0}, {100, 100});
  point->Add<bingo::CheckpointClick>()->gameId = 2;
  // Progress may report 1 more than once, so seenWhole lets just the first through. The end
  // callback records GameHasBeginDownLoad as still true; the second script finds it false
  // afterwards.
  Lua(R"(
    trace = {}
    CheckPointManager.dlg_downloadProgressDetegate = function(p, e)
      if p >= 1 and not seenWhole then seenWhole = true; table.insert(trace, 'whole') end
    end
    local point = SceneObject.Find('GamePointModel(Clone)2')
    DownLoadManager.DownLoadGame(2, point.transform, Vector2(0, 0), false,
        function() table.insert(trace, 'end ' .. tostring(DownLoadManager.GameHasBeginDownLoad)) end,
        function() table.insert(trace, 'fail') end, nil, 0)
    assert(DownLoadManager.IsAddToGameArr(3))
  )");
  ASSERT_TRUE(Pump([&] { return Traced("end true"); }, 30));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"whole", "end true"}));
  Lua(R"(
    assert(CheckPointManager.isNeedUpdate)
    assert(CheckPointManager.assetPath:sub(-11) == '/Game/Game2')
    assert(CheckPointType.GetAssetFromLocal == 1 and DownLoadModelType.DownLoadModelTypeActive == 1)
    assert(not DownLoadManager.GameHasBeginDownLoad)
  )");
}

TEST_F(PackBindingsTest, AScriptChecksAnActivityAndListensForThePreDownloadsEvent) {
  packs.tree->Activity(6, "Activity", "1.0.1");
  SystemRow(6, 2, "Activity/X/x.respak");
  Publish();
  // The script's function takes the place of DownLoadEndWithSysId and has to hand the id on to the
  // manager itself. The trace shows it running before event 1037 arrives.
  Lua(R"(
    trace = {}
    NetEventHandler.AddNetEvent(1037, function(pack)
      pack:ResetLocalMessage()
      table.insert(trace, 'activity ' .. pack:ReadInt())
    end)
    CheckActiveManager.checkPointType = CheckPointType.CompareVersionCodeFromServer
    CheckActiveManager.DownLoadEndWithSysId = function(id)
      table.insert(trace, 'current ' .. id)
      DownLoadManager.Instance:DownLoadEndWithSysId(id)
    end
    CheckActiveManager.Instance:ClickAndDownLoadActive(6, nil, Vector2(0, 0), false, false)
  )");
  ASSERT_TRUE(Pump([&] { return Traced("activity 6"); }, 30));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"current 6", "activity 6"}));
  // The number is how many trailing path parts to cut: two off 'a/b/c' leaves 'a'.
  Lua("assert(CheckActiveManager.GetLocalPathWithOutEndCorvane('a/b/c', 2) == 'a')");
}

TEST_F(PackBindingsTest, AScriptLoadsAGameSetAndTheSetSeesItsComponentAsQuilHotfix) {
  // Main assigns seen without local. The last assert finds no such global in the shared
  // environment, which shows that the set's globals stay in its own.
  packs.tree->GameSet("Minigame1", "1.0.1",
                      {{"Main", "assert(QuilHotfix.gameName == 'Minigame1'); seen = QuilHotfix:IsNeedUpdate()\n"}});
  Publish();
  engine::SceneObject::Create("Holder")->Add<bingo::QuilHotfix>();
  Lua("trace = {}\nlocal q = SceneObject.Find('Holder'):Get('QuilHotfix')\n"
      "q:Load(function() table.insert(trace, 'loaded ' .. q:GetAssetBundleUpdateList()['scene']) end, '" +
      packs.Base() + "/Game/Minigame1')");
  ASSERT_TRUE(Pump([&] { return !Trace().empty(); }));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"loaded Game/Game1/Game1Scene/game1scene.respak"}));
  Lua("assert(seen == nil, 'the set ran in its own environment')");
}

TEST_F(PackBindingsTest, AScriptBindsTheGameServerHandOverToAnEvent) {
  // The flag starts true and is cleared by the hand-over, so its change proves that the pushed
  // message 4242 went through the Lua handler into Command_NetOpen. The scene starts as the hall
  // from the set-up, so the ready scene is a change as well.
  manager->isNeedToJumpToReady = true;
  Lua(R"(
    NetEventHandler.AddNetEvent(4242, function(pack) DownLoadManager.Instance:Command_NetOpen(pack) end)
    LuaCallVelk.LuaPushLocalMessage(1, LuaCallVelk.LuaNewPackage(4242))
  )");
  ASSERT_TRUE(Pump([&] { return !manager->isNeedToJumpToReady; }));
  EXPECT_EQ(bingo::Player::currentScene, bingo::PlayerCurrentScene::PlayerAtReadyScene);
}

}  // namespace
