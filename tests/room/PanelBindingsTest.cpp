// The scripts' view of the room's panels and pieces: the path search read back as cells, the game
// animation queue built and played from Lua, the effect pool, the settlement record, the bingo list's
// operations, and the rank, pet and festival operations of LuaCallVelk on the player state itself.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "network/Player.h"
#include "room/GameAnimationManager.h"
#include "room/UpdateRoomInformation.h"
#include "scripting/ScriptEnv.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

// Tests run a chunk through Lua and read its results through Global. Results must therefore be
// assigned without "local", and a global set by one chunk is still there for the next one in the
// same test.
class PanelBindings : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    Builtin({"UIBingoUserList", "BingoListTextModel", "Effect_Light"});
  }
  // Runs the chunk; a script error fails the test.
  void Lua(const std::string& text) {
    // The assertion leaves only this helper, so later expectations still run after a script error
    // and may then read "nil" or older values.
    auto r = ScriptEnv::Shared().DoString(text, "test", "test: ");
    ASSERT_TRUE(r) << r.error;
  }
  // A global as text (tostring), "nil" when unset.
  std::string Global(const char* name) {
    lua_State* L = ScriptEnv::Shared().L();
    // The function goes on the stack before its argument, as lua_call expects; the call replaces
    // both with one string.
    lua_getglobal(L, "tostring");
    lua_getglobal(L, name);
    lua_call(L, 1, 1);
    // The text is copied before the pop, because Lua may free the string once it is off the stack.
    // The pop leaves the stack as it was found.
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
  }
};

TEST_F(PanelBindings, APathComesBackAsCellsAndNoPathAsNil) {
  // Column 1 is a wall except at y 4, so the way from (0,0) to (2,0) leads round the bottom: four
  // down, two across, four up.
  Lua(R"(
    local board = SceneObject("Board")
    local grid = board:Add("GridControl")
    grid:Init(7, 9)
    size = grid.w .. "x" .. grid.h
    for x = 0, 4 do
      for y = 0, 4 do
        local cell = SceneObject("cell")
        cell.transform.localPosition = Vector3(x, y, 0)
        grid:SetIswall(x == 1 and y < 4, x, y, cell)
      end
    end
    local path = grid:FindingPath(Vector3(0, 0, 0), Vector3(2, 0, 0))
    steps = path.Count
    local cells = {}
    for i = 0, path.Count - 1 do cells[#cells + 1] = path[i].x .. "," .. path[i].y end
    route = table.concat(cells, " ")
    goal = path[path.Count - 1].parent.y .. "/" .. path[path.Count - 1].fCost
    same = grid:FindingPath(Vector3(3, 3, 0), Vector3(3, 3, 0)).Count
    missing = grid:FindingPath(Vector3(0, 0, 0), Vector3(9, 9, 0))
    nearest = grid:getMostNearestItem(Vector3(1, 0.2, 0)).x
    distance = grid:getDistanceNodes(grid:getItem(Vector3(0, 0, 0)), grid:getItem(Vector3(3, 1, 0)))
    around = grid:getNeibourhood(grid:getItem(Vector3(0, 0, 0))).Count
  )");
  EXPECT_EQ(Global("size"), "5x5");
  EXPECT_EQ(Global("route"), "0,1 0,2 0,3 0,4 1,4 2,4 2,3 2,2 2,1 2,0");
  EXPECT_EQ(Global("steps"), "10");
  // The last step enters (2,0) from (2,1), hence parent row 1. The cost of 100 is ten steps at 10
  // with nothing left to estimate at the goal.
  EXPECT_EQ(Global("goal"), "1/100");
  EXPECT_EQ(Global("same"), "0");
  EXPECT_EQ(Global("missing"), "nil");
  // The position (1, 0.2) lies over the wall column, and columns 0 and 2 are equally far from it;
  // the lower column wins.
  EXPECT_EQ(Global("nearest"), "0");
  EXPECT_EQ(Global("distance"), "34");
  // A corner cell has two side neighbours and no diagonal ones.
  EXPECT_EQ(Global("around"), "2");
}

TEST_F(PanelBindings, TheGameQueueIsBuiltAndPlayedFromLua) {
  auto* canvas = MakeCanvas("Canvas");
  MakeRect("Score", canvas, {0, 0}, {100, 40})->Add<engine::Text>();
  MakeRect("Coin", canvas, {0, 0}, {40, 40});
  Lua(R"(
    local score = SceneObject.Find("Canvas/Score")
    local coin = SceneObject.Find("Canvas/Coin")
    queue = GameAnimationManager()
    queue:AddGameAnimation(MyAnimationModel.New(coin, MyAnimationType.Move, Vector3(100, 50, 0), 0.2))
    queue:AddGameAnimation(MyAnimationModel.New(score, MyAnimationType.TextRallChange, "x", 3, 7, "!", 0.4))
    queue:AddGameAnimation(MyAnimationModel.New(coin, MyAnimationType.HiddenObj, 0.1))
    count = queue.GameAnimationModelArr.Count
    fourth = queue.GameAnimationModelArr[3].startValue
    queue:StartGameAnimation()
    started = GameAnimationManager.index
  )");
  // The text change from 3 to 7 is split into one entry per new number: 4, 5, 6 and 7. With the
  // move before it and the hiding after it that makes six.
  EXPECT_EQ(Global("count"), "6");
  // Entry 0 is the move and entries 1 to 4 are the numbers, so index 3 holds the third number, 6.
  EXPECT_EQ(Global("fourth"), "6");
  // The index names the entry being played, and the first one begins within StartGameAnimation
  // itself.
  EXPECT_EQ(Global("started"), "0");
  // The durations add up to 0.2 + 0.4 + 0.1 = 0.7 seconds, so one second plays the whole queue.
  // The 0.4 is shared by the four numbers; at 0.4 for each the queue would still be running.
  engine::Runtime::RunFor(1);
  auto* coin = engine::SceneObject::FindGlobal("Canvas/Coin", true);
  EXPECT_EQ(coin->GetTransform().Position(), (engine::Vector3{100, 50, 0}));
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(engine::SceneObject::FindGlobal("Canvas/Score")->Get<engine::Text>()->GetText(), "x7!");
  // After the last entry the index stands one past the end. It is static, so scripts read the same
  // value through the class and not through a queue.
  EXPECT_EQ(GameAnimationManager::index, 6);
  Lua("index = GameAnimationManager.index");
  EXPECT_EQ(Global("index"), "6");
}

TEST_F(PanelBindings, PoolRecordAndTheListsOperations) {
  auto* canvas = MakeCanvas("Canvas");
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("UIBingoUserList");
  ASSERT_TRUE(prefab);
  auto* panel = engine::Clone(prefab, canvas);
  panel->SetName("UIBingoUserList");
  // The panel gets a frame to start before the script calls its methods.
  engine::Runtime::RunFrames(1);
  Lua(R"(
    local light = EffectPool.PopPool("Effect_Light")
    popped = light.name
    EffectPool.PushPool("Effect_Light", light)
    idle = EffectPool.objDict["Effect_Light"].idleList.Count
    again = EffectPool.PopPool("Effect_Light") == light

    local reward = JieSuanBaseRewardModel()
    reward.Type = 2
    reward.Id = 2001
    reward.Num = 3
    rewardText = reward.Type .. ":" .. reward.Id .. ":" .. reward.Num

    local list = SceneObject.Find("Canvas/UIBingoUserList"):Get("UpdateRoomInformation")
    list:HiddenAllRankObj()
    hidden = list.firstUserObj.ActiveSelf
    list:BtnClick()
    shown = list.fiveUserObj.ActiveSelf
    list:CheckStatuWithIndex(4)
    flag = list.hasBegainReleaseTextModel
    rows = list.textModelArr.Count
    bottom = list.defaultBottomPos.y
  )");
  EXPECT_EQ(Global("popped"), "Effect_Light");
  EXPECT_EQ(Global("idle"), "1");
  // Pushing leaves one idle object in the pool, and the next pop must hand back that very object
  // instead of making a second one.
  EXPECT_EQ(Global("again"), "true");
  EXPECT_EQ(Global("rewardText"), "2:2001:3");
  EXPECT_EQ(Global("hidden"), "false");
  EXPECT_EQ(Global("shown"), "true");
  EXPECT_EQ(Global("flag"), "true");
  // The flag is set although no text rows exist, so CheckStatuWithIndex has to cope with an empty
  // list.
  EXPECT_EQ(Global("rows"), "0");
  // Lua prints a float with a decimal part, so this coordinate reads "-500.0", while integer
  // fields such as Id read without one.
  EXPECT_EQ(Global("bottom"), "-500.0");
}

TEST_F(PanelBindings, RankPetAndFestivalOperationsReadThePlayerStateItself) {
  // The id must equal the first value of the message posted below, or the claim would count as
  // another player's.
  Player::pid = 42;
  Lua(R"(
    ranks = LuaCallVelk.GetBingoRank()
    before = ranks.Count
  )");
  // The bingo list records an own claim into the very map the script holds.
  auto* canvas = MakeCanvas("Canvas");
  engine::Clone(engine::Resources::Load<engine::TemplateAsset>("UIBingoUserList"), canvas);
  engine::Runtime::RunFrames(1);
  // The body has no field names, so the order and width of these writes must match the order in
  // which the 1019 handler reads them.
  Post(1019, [](Package& p) {
    p.Write(int32_t{42}), p.Write(int32_t{3}), p.Write(int32_t{3});
    p.Write(std::string("Me")), p.Write(std::string("")), p.Write(int32_t{1}), p.Write(int32_t{3});
  });
  Lua(R"(
    after = ranks.Count
    first = ranks[1]
    last = LuaCallVelk.GetLastRank()
    LuaCallVelk.AddPetToArr(12)
    LuaCallVelk.AddPetToArr(12)
  )");
  EXPECT_EQ(Global("before"), "0");
  // The script does not fetch ranks again after the message. A copy taken at the first call would
  // still report 0.
  EXPECT_EQ(Global("after"), "1");
  EXPECT_EQ(Global("first"), "3");
  EXPECT_EQ(Global("last"), "3");
  // Adding the same pet twice keeps both entries; the list does not drop duplicates.
  EXPECT_EQ(Player::GetPetArrInJieSuan, (std::vector<int32_t>{12, 12}));

  struct Case {
    const char* label;
    bool row, halloween;
    int32_t gameType;
    std::optional<int32_t> progress;
    bool open, score;
  };
  // Progress counts as open below 100: 99 is open and 100 is not. A festival with no progress
  // entry is closed, and an event level needs only its row's gameType to show the score.
  const Case cases[] = {
      {"no map row", false, false, 0, 50, false, false},
      {"a festival at 99", true, true, 0, 99, true, false},
      {"a festival at 100", true, true, 0, 100, false, false},
      {"a festival without progress", true, true, 0, std::nullopt, false, false},
      {"no festival", true, false, 0, 20, false, false},
      {"an event level", true, false, 1, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The table and the progress map are static, so both are emptied before each case; otherwise a
    // row or value from the case before would decide the result.
    csvBigMapModel::dict.Clear();
    Player::gameId = 9;
    Player::gameId_HalloweenProgressDic.clear();
    // A missing entry is a case of its own, so no default such as 0 is stored.
    if (c.progress) Player::gameId_HalloweenProgressDic[9] = *c.progress;
    if (c.row) {
      auto row = std::make_shared<BigMapModel>();
      row->Id = 9;
      row->hasHalloween = c.halloween;
      row->gameType = c.gameType;
      // The key has to equal Player::gameId, since the row is looked up by the current game.
      csvBigMapModel::dict.Set(9, row);
    }
    Lua("open = LuaCallVelk.ShowOpenHalloweenProgress() score = LuaCallVelk.ShowHalloweenScore()");
    EXPECT_EQ(Global("open"), c.open ? "true" : "false");
    EXPECT_EQ(Global("score"), c.score ? "true" : "false");
  }
}

}  // namespace
}  // namespace bingo
