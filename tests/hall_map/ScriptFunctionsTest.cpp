// The map-point functions and the map's classes as the downloaded scripts use them: signed module
// files that set up a point, draw badges, make a picture piece, read rewards and finished rows, and
// drive the grid list and the touch helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/LuaCallVelkMap.h"
#include "hall_map/ScrollView.h"
#include "hall_map/ShowMapPoints3.h"
#include "resources/DownLoadManager.h"
#include "network/CryptologyHelper.h"
#include "network/Player.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::MapRow;
using testsupport::Regular;

// Runs Lua against a six-row map and reads the outcome back through Lua globals or the scene
// objects. A test plants a scrambled, signed module with PlantModule, runs a short snippet with
// Run that requires it, and inspects results with Global. The hall itself is not built in SetUp,
// so tests that look up objects under HallCanvas call MakeHall first.
class ScriptFunctions : public testsupport::HallMapWorld {
 protected:
  void SetUp() override {
    HallMapWorld::SetUp();
    // The settings object is shared by the whole process, so the key is kept here and put back in
    // TearDown; otherwise later tests would check signatures against this signer's key.
    savedKey_ = engine::Settings::Current().digestListPublicKey;
    engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
    std::vector<MapRow> rows;
    // With the player at level 5, rows 1, 2, 4, 5 and 6 unlock at level 1 and are open, while row
    // 3 needs 999 and stays locked.
    for (int n = 1; n <= 6; ++n) rows.push_back(Regular(n, n, n == 3 ? 999 : 1));
    ASSERT_TRUE(LoadMap(rows));
    LoadIpTable();
    Player::level = 5;
    Player::hasOverGuide = true;
    WriteLevelIconBundle({1, 2, 3, 4, 5, 6});
    WriteMapBundle(1);
    CacheBundles(true, true);
    MakeLayers();
  }
  void TearDown() override {
    engine::Settings::Current().digestListPublicKey = savedKey_;
    HallMapWorld::TearDown();
  }
  // A scrambled module file under LuaScript/, listed in the signed digest list.
  void PlantModule(const std::string& name, std::string text) {
    // Scrambles the bytes in place, which is why text is taken by value: the caller's string stays
    // readable.
    CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
    const std::string relative = "LuaScript/" + name + ".lua.txt";
    std::filesystem::create_directories((persistent / relative).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the trust data is reloaded.
    std::ofstream(persistent / relative, std::ios::binary) << text;
    // The digest is taken over the scrambled bytes, the same ones that are on disk. Adding the
    // plain text instead would make the module fail its check.
    signer.Add(relative, text);
    signer.WriteTo(persistent);
    // Has to come after WriteTo, so that the list being reloaded already names the new module.
    ScriptTrust::Reload();
  }
  // A failed ASSERT leaves just this helper, not the calling test, so the expectations after a
  // broken script still run and may report follow-on failures.
  void Run(const std::string& lua) {
    auto r = ScriptEnv::Shared().DoString(lua, "test", "test: ");
    ASSERT_TRUE(r) << r.error;
  }
  // Gives any global as text, with "nil" for one that was never set. luaL_tolstring pushes a
  // second value, so the string is copied out first and the whole stack is then cleared; call this
  // outside a running Lua function.
  std::string Global(const char* name) {
    lua_State* L = ScriptEnv::Shared().L();
    lua_getglobal(L, name);
    std::string out = lua_isnil(L, -1) ? "nil" : (luaL_tolstring(L, -1, nullptr));
    lua_settop(L, 0);
    return out;
  }
  // Clones the template that the map also uses. The copy is named GamePointModel(Clone) like the
  // map's own points, so rename it before looking it up by path.
  engine::SceneObject* PointCopy(engine::SceneObject* parent) {
    auto tmpl = engine::Resources::Load<engine::TemplateAsset>("GamePointModel");
    return engine::Clone(tmpl, parent);
  }

  testsupport::DigestSigner signer;
  std::string savedKey_;
};

TEST_F(ScriptFunctions, AScriptSetsUpAPlacedPointAndThePointTakesItFromThere) {
  // Must come first: the copy below is parented to the hall's Content, and the script finds it by
  // its full path under HallCanvas.
  ASSERT_TRUE(MakeHall());
  engine::Runtime::RunFrames(1);
  engine::SceneObject* obj = PointCopy(Content());
  obj->SetName("ScriptedPoint");
  PlantModule("test/points", R"lua(
    local M = {}
    function M.SetUp(id, scale)
      local row = csvBigMapModel.GetBigMapData(id)
      local point = SceneObject.Find("HallCanvas/HallMap(Clone)/BgScrollView/Content/ScriptedPoint")
      LuaCallVelk.HandleGamePoint(row, point, scale)
      return point:Get("CheckpointClick")
    end
    return M
  )lua");
  Run(R"(
    local ck = require("LuaScript/test/points").SetUp(3, 0.8)
    allow = tostring(ck.theLevelAllowToJoinGame)
    scene = ck.SceneName .. " " .. ck.SceneAssetName .. " " .. ck.RootAssetName
    host = ck.gameHost .. ":" .. ck.gamePort
  )");
  // Level 5 is below row 3's 999, so joining is refused.
  EXPECT_EQ(Global("allow"), "false");
  EXPECT_EQ(Global("scene"), "Game3 game3scene.respak Game3Scene");
  EXPECT_EQ(Global("host"), "10.0.0.1:7001");
  EXPECT_FLOAT_EQ(obj->GetTransform().LocalScale().x, 0.8f);
  EXPECT_FALSE(obj->Find("LockImage")->ActiveSelf()) << "999 keeps the template's marks";
  EXPECT_FALSE(obj->Find("IconButton/BottomLockModel")->ActiveSelf());
  // The number is written even though the lock mark that contains it stays hidden.
  EXPECT_EQ(obj->Find("IconButton/BottomLockModel/StarImage/UnlockLevelText")->Get<engine::Text>()->GetText(), "999");
  // The icon name is the level id plus a state suffix: 3_icon_1 for this locked row, 2_icon_0 for
  // the open one further down.
  EXPECT_EQ(obj->Find("IconButton")->Get<engine::Image>()->GetSprite()->name, "3_icon_1");
  EXPECT_FALSE(obj->Find("PointNumImage")->ActiveSelf());
  // Its own set-up: a point by id alone finds its row, the tap stops at the lock.
  engine::Runtime::RunFrames(2);
  // The frames above let the component run its own set-up after the script's, so these checks show
  // that the two agree on level 3.
  auto* point = obj->Get<CheckpointClick>();
  EXPECT_EQ(point->Describe(), "point 3 locked soon");
  EXPECT_EQ(point->GetTransform().Size(), (engine::Vector2{310, 290}));
  log.Clear();
  Run("SceneObject.Find('HallCanvas/HallMap(Clone)/BgScrollView/Content/ScriptedPoint'):Get('CheckpointClick'):BtnClick()");
  EXPECT_TRUE(DownLoadManager::downloadArr2.empty()) << "a locked point queues no download";

  // An open row set up by a script gets the open icon and goes to the queue.
  engine::SceneObject* open = PointCopy(Content());
  open->SetName("OpenPoint");
  Run(R"(
    local p = SceneObject.Find("HallCanvas/HallMap(Clone)/BgScrollView/Content/OpenPoint")
    LuaCallVelk.HandleGamePoint(csvBigMapModel.GetBigMapData(2), p, 1)
  )");
  EXPECT_EQ(open->Find("IconButton")->Get<engine::Image>()->GetSprite()->name, "2_icon_0");
  engine::Runtime::RunFrames(2);
  open->Get<CheckpointClick>()->BtnClick();
  EXPECT_TRUE(log.Contains("level 2 ignored"));
}

TEST_F(ScriptFunctions, BadgesAreDrawnForThePointsOfAMapOnly) {
  Player::hasOverGuide = true;
  ASSERT_TRUE(MakeHall());
  engine::Runtime::RunFrames(2);
  // Something else under the content with badge-like children is passed over.
  auto* other = engine::SceneObject::Create("Decoration", Content(), true);
  // Shares its name with the points' count text, so a refresh that went by child name alone would
  // overwrite "keep".
  auto* otherText = engine::SceneObject::Create("ProgressText", other, true)->Add<engine::Text>();
  otherText->SetText("keep");
  // The total is 12 pieces, and the three counts cover each case: 3 is below it and shows 3/12, 12
  // equals it and shows the complete mark, 13 exceeds it and is ignored.
  Player::pictureCountDict = {{1, 3}, {2, 12}, {4, 13}};
  // The module returns a function rather than doing its work in the body. Lua caches a required
  // module, so the body would not run again on the later calls, but the returned function does.
  PlantModule("test/badges", R"lua(
    return function(show)
      LuaCallVelk.RefreshHallMapPicProgressFromPlayerData(SceneObject.Find("HallCanvas/HallMap(Clone)/BgScrollView"))
      if show == false then
        LuaCallVelk.HandlePointObj(SceneObject.Find("HallCanvas/HallMap(Clone)/BgScrollView/Content"):FindChild("GamePointModel(Clone)"), false)
      end
    end
  )lua");
  Run("require('LuaScript/test/badges')(true)");
  auto text = [&](int id) { return Point(id)->Object().Find("ProgressText")->Get<engine::Text>()->GetText(); };
  EXPECT_EQ(text(1), "") << "nothing until the counts have come";
  // The counts were already in the dictionary during the first run; this flag alone decides
  // whether they are drawn.
  Player::hasGetPictrueCountFromServer = true;
  Run("require('LuaScript/test/badges')(true)");
  EXPECT_EQ(text(1), "3/12");
  auto* full = &Point(2)->Object();
  // A full level swaps the count text for the complete mark and also hides the picture mark.
  EXPECT_FALSE(full->Find("ProgressText")->ActiveSelf());
  EXPECT_TRUE(full->Find("PointNumImage/CompleteImage")->ActiveSelf());
  EXPECT_FALSE(full->Find("PointNumImage/PicImage")->ActiveSelf());
  EXPECT_EQ(text(4), "") << "above the total nothing changes";
  EXPECT_EQ(otherText->GetText(), "keep");
  // Hidden on request: count, mark and picture.
  Run("require('LuaScript/test/badges')(false)");
  // FindChild takes the first child of that name, which is the same one the script passed to
  // HandlePointObj. The refresh runs just before it, so the hiding has to win over freshly drawn
  // badges.
  auto* first = Content()->FindChild("GamePointModel(Clone)");
  EXPECT_FALSE(first->Find("ProgressText")->ActiveSelf());
  EXPECT_FALSE(first->Find("PointNumImage/CompleteImage")->ActiveSelf());
  EXPECT_FALSE(first->Find("PointNumImage/PicImage")->ActiveSelf());
  // A level without a piece count gets the debug line and no change.
  csvBigMapModel::scaleID.Clear();
  log.Clear();
  // Calls the C++ function directly with show set to true, so the missing piece count is what
  // stops it.
  LuaCallVelk::HandlePointObj(&Point(5)->Object(), true);
  EXPECT_TRUE(log.Contains("csvBigMapModel.scaleID  不包含gamePointId:5"));
}

TEST_F(ScriptFunctions, PiecesRewardsAndFinishedRows) {
  // Pieces count from 0 in a layout of 3 rows by 4 columns. 0 to 3 fill row 0; 10 and 11 are half
  // of row 2, which spans 8 to 11; 12 lies past the last piece, 11, and must not complete
  // anything.
  Player::pictureDic = {{1, {0, 1, 2, 3, 10, 11, 12}}};
  PlantModule("test/pieces", R"lua(
    local piece = LuaCallVelk.CreatePinTuImage(10, -20, 64, 64)
    pieceName = piece.name
    local rows = LuaCallVelk.GetFinshRow(1)
    finished = rows.Count .. ":" .. rows[0]
    local r = LuaCallVelk.GetRowProgressRewardArr(1, 1)
    rowReward = r[0]["Type"] .. "#" .. r[0]["Id"] .. "#" .. r[0]["Num"]
    local c = LuaCallVelk.GetCompleteRewardArr(1)
    completeReward = c[0]["Type"] .. "#" .. c[0]["Id"] .. "#" .. c[0]["Num"]
    noLevel = tostring(LuaCallVelk.GetCompleteRewardArr(77)) .. " " .. tostring(LuaCallVelk.GetRowProgressRewardArr(1, 9))
    empty = LuaCallVelk.GetFinshRow(77).Count
    layout = LuaCallVelk.GetPicRowsAndColumns(1)[0] .. "x" .. LuaCallVelk.GetPicRowsAndColumns(1)[1]
    return true
  )lua");
  Run("require('LuaScript/test/pieces')");
  // Count first, then the row index: one finished row, row 0.
  EXPECT_EQ(Global("finished"), "1:0");
  EXPECT_EQ(Global("rowReward"), "2#2001#1");
  EXPECT_EQ(Global("completeReward"), "4001#4001#100");
  // An unknown level or row gives nil for rewards, so a script has to test the result before
  // indexing it.
  EXPECT_EQ(Global("noLevel"), "nil nil");
  // Unlike the reward calls, an unknown level gives an empty list here, and Count can be read
  // without a nil check.
  EXPECT_EQ(Global("empty"), "0");
  EXPECT_EQ(Global("layout"), "3x4");
  engine::SceneObject* piece = engine::SceneObject::FindGlobal("pintuImage");
  ASSERT_TRUE(piece);
  // The piece starts as a scene root; attaching it to a parent is left to the caller.
  EXPECT_EQ(piece->Parent(), nullptr);
  ASSERT_TRUE(piece->Get<engine::Image>());
  const engine::Transform& t = piece->GetTransform();
  EXPECT_EQ(t.SizeDelta(), (engine::Vector2{64, 64}));
  // Both anchors sit at the top left corner and y points up, so the position (10, -20) is 10 to
  // the right and 20 down from there.
  EXPECT_EQ(t.AnchorMin(), (engine::Vector2{0, 1}));
  EXPECT_EQ(t.AnchorMax(), (engine::Vector2{0, 1}));
  EXPECT_EQ(t.AnchoredPosition(), (engine::Vector2{10, -20}));
}

TEST_F(ScriptFunctions, ScriptsDriveTheGridListAndTheTouchHelper) {
  // Fixes the platform so the touch helper's answers do not depend on the machine running the
  // test. The override is global and is removed at the end.
  engine::Device::SetPlatform(std::string("win"));
  auto* canvas = MakeCanvas("ListCanvas");
  auto* list = MakeRect("List", canvas, {0, 0}, {400, 600});
  auto* content = engine::SceneObject::Create("Content", list, true);
  // Equal anchors make the content's size independent of its parent, so the height checked later
  // comes from the grid alone.
  content->GetTransform().SetAnchorMin({0, 1});
  content->GetTransform().SetAnchorMax({0, 1});
  content->Add<engine::GridLayout>()->constraintCount = 2;
  auto* panel = list->Add<engine::ScrollPanel>();
  panel->content = content;
  panel->horizontal = false;
  panel->verticalScrollbar = MakeRect("Bar", canvas, {300, 0}, {20, 600})->Add<engine::Scrollbar>();
  auto* view = list->Add<ScrollView>();
  MakeRect("Item", canvas, {0, 0}, {10, 10});
  // The object made with an image here lies at the canvas centre, so the query at (960, 540) finds
  // one hit, named Panel, while the one at (5, 5) finds nothing.
  MakeImage("Panel", canvas, {0, 0}, {100, 100});
  // The module stores the list itself in the global held, which the checks at the end of the test
  // use to see whether later changes are shared.
  PlantModule("test/list", R"lua(
    local v = SceneObject.Find("ListCanvas/List"):Get("ScrollView")
    v:Init()
    v:SetCellSize(Vector2(100, 50))
    v:SetSpacing(Vector2(0, 10))
    v:SetRectOffset(0, 0, 5, 0)
    v:AddItem(SceneObject.Find("ListCanvas/Item"))
    held = v:GetGameObjectList()
    count = v:GetCount()
    first = v:GetChild(0).name
    rolled = v:rank_num_roll(1, 2, nil) ~= nil
    ids = InputManager.GetTouchId(TouchEvent.Down) .. "," .. InputManager.GetTouchId(TouchEvent.Up)
    ground = tostring(InputManager.IsProhibitPenetrationToGround(nil))
    over = tostring(InputManager.IsPointerOverUIObject(Vector2(5, 5)))
    local canvas = SceneObject.Find("ListCanvas"):Get("Canvas")
    hits = InputManager.IsPointerOverUIObject(canvas, Vector2(960, 540)).Count
    hitName = InputManager.GetTouchRaycastResult(canvas, Vector2(960, 540)).object.name
    InputManager.IsTouchPointInCanvas(canvas)
    record = InputManager.IsTouchToCanvas[0].touchId .. " " .. tostring(InputManager.IsTouchToCanvas[1].isTouch)
    area = TouchAreaType.RotationArea .. " " .. InputManager.MoveArea
    return true
  )lua");
  Run("require('LuaScript/test/list')");
  EXPECT_EQ(Global("count"), "1");
  EXPECT_EQ(Global("first"), "Item");
  EXPECT_EQ(Global("rolled"), "true");
  // With no touch in progress, both lookups give 0.
  EXPECT_EQ(Global("ids"), "0,0");
  // Passing nil is allowed and counts as prohibited.
  EXPECT_EQ(Global("ground"), "true");
  EXPECT_EQ(Global("over"), "false");
  EXPECT_EQ(Global("hits"), "1");
  EXPECT_EQ(Global("hitName"), "Panel");
  EXPECT_EQ(Global("record"), "0 false");
  // The two names differ in kind: the TouchAreaType member reaches Lua as the number 2, while
  // InputManager.MoveArea is a string.
  EXPECT_EQ(Global("area"), "2 MoveArea");
  // One item in a two-column grid makes one row: offset 5 plus cell height 50 and spacing 10, so
  // 65.
  EXPECT_EQ(content->GetTransform().Size().y, 5 + 60 * 1);
  // The list a script holds is the list itself.
  view->AddItem(MakeRect("Later", canvas, {0, 0}, {10, 10}));
  // Nothing is fetched again here. The global kept from the module run now counts 2, the item that
  // C++ has just added included.
  Run("heldCount = held.Count");
  EXPECT_EQ(Global("heldCount"), "2");
  // The other direction: clearing from Lua empties the list that the C++ view holds, so scripts
  // must not treat it as a private copy.
  Run("held:Clear()");
  EXPECT_TRUE(view->GetGameObjectList().empty());
  engine::Device::SetPlatform(std::nullopt);
}

}  // namespace
