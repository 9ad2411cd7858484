// The room's bingo list end to end: the client in "Ready" and a second player speaking raw frames buy
// cards for one round of the development hall server (time factor 20); a script plays the level
// script's part and posts every claim 507 as the local claim 1019; the second player's claim, the
// robots' and the client's own appear in rank order in the large slots and the rows, the robots'
// avatars come from the development resource server, and the script API's rank map holds the own rank.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/csvIpModel.h"
#include "core/GameManager.h"
#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "e2e/ContentRoad.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "room/UpdateRoomInformation.h"
#include "scripting/ScriptEnv.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/RoomWorld.h"

namespace {

using namespace std::chrono_literals;
using bingo::Package;
using bingo::PackCommand;
namespace fs = std::filesystem;

// The level script's part for the list: every accepted claim becomes a local claim event.
constexpr const char* kClaimScript = R"(
  NetEventHandler.AddNetEvent(507, function(pack)
    pack:Reset()
    if pack:ReadByte() ~= 1 then return end
    local userId, key, rank = pack:ReadInt(), pack:ReadInt(), pack:ReadInt()
    local name, icon = pack:ReadString(), pack:ReadString()
    local frame, count = pack:ReadInt(), pack:ReadInt()
    local claim = LuaCallVelk.LuaNewPackage(1019)
    claim:Write(userId) claim:Write(key) claim:Write(rank)
    claim:Write(name) claim:Write(icon) claim:Write(frame) claim:Write(count)
    LuaCallVelk.LuaPushLocalMessage(1, claim)
  end)
)";

Package Buy(int32_t game) {
  Package p(PackCommand::CS_UserChooseCard);
  p.Write(game);
  p.Write(int32_t{1});
  p.Write(int32_t{0});
  return p;
}

Package Claim(int32_t round, uint8_t ball) {
  Package p(PackCommand::CG_Bingo);
  p.Write(round);
  p.Write(int32_t{0});
  p.Write(uint8_t{1});
  p.Write(ball);
  return p;
}

class BingoListRoad : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    devserver::HallOptions hallOptions = e2etest::RoadHallOptions(20);
    hallOptions.seed = 19;
    hall = std::make_unique<devserver::HallServer>(hallOptions);
    std::string why;
    ASSERT_TRUE(hall->Start(&why)) << why;
    // The avatars where the content build puts them: below the resource server's host path.
    fs::create_directories(temp->Path() / "web/bingo/icons");
    for (const auto& icon : fs::directory_iterator(fs::path(BINGO_SOURCE_DIR) / "content/web/icons"))
      fs::copy_file(icon.path(), temp->Path() / "web/bingo/icons" / icon.path().filename());
    devserver::ResourceOptions resOptions;
    resOptions.webRoot = temp->Path() / "web";
    resOptions.timeScale = 20;
    res = std::make_unique<devserver::ResourceServer>(resOptions);
    ASSERT_TRUE(res->Start(&why)) << why;
    // The content build writes the resource server's address into the server table.
    auto row = bingo::csvIpModel::GetFirstModel();
    ASSERT_TRUE(row);
    row->iconUrl = res->Url("/bingo/icons/");
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the servers go
    hall.reset();
    res.reset();
    RoomWorld::TearDown();
  }

  bingo::UpdateRoomInformation* List() const {
    return engine::SceneObject::FindFirst<bingo::UpdateRoomInformation>();
  }
  // Claims of a round come seconds apart: each slot's move, release pass and avatar download ends
  // before the next one.
  void Settle() {
    EXPECT_TRUE(testsupport::PumpUntil([] { return engine::Web::PendingCount() == 0; }));
    engine::Runtime::RunFor(0.6);
  }
  size_t Listed() const { return bingo::GameManager::Instance->userListArr.size(); }
  std::string NameIn(engine::SceneObject* o) const {
    engine::SceneObject* name = o ? o->FindInChildren("NameText", true) : nullptr;
    return name && name->Get<engine::Text>() ? name->Get<engine::Text>()->GetText() : "";
  }

  std::unique_ptr<devserver::HallServer> hall;
  std::unique_ptr<devserver::ResourceServer> res;
};

TEST_F(BingoListRoad, ClaimsOfBothPlayersAndTheRobotsAreRankedInTheList) {
  // The client: logged in as a guest, in the ready room of level 1, one card bought.
  lobby->ConnectServer("127.0.0.1", hall->Port());
  ASSERT_TRUE(testsupport::PumpUntil([] { return bingo::NetLobby::hallNetHasOpen; }));
  lobby->SendPacket(testsupport::GuestLogin("e2e-bingo-list"));
  ASSERT_TRUE(testsupport::PumpUntil([] { return bingo::Player::pid > 0; })) << "logged in";
  auto script = bingo::ScriptEnv::Shared().DoString(kClaimScript, "level-part", "level-part: ");
  ASSERT_TRUE(script) << script.error;
  bingo::Player::gameId = 1;
  ASSERT_TRUE(EnterReady());
  lobby->SendPacket(Buy(1));
  ASSERT_TRUE(testsupport::PumpUntil([&] {
    auto room = hall->Room(1);
    return room && room->cards == 1;
  }));

  // The second player, by hand.
  testsupport::RawHallClient other(hall->Port());
  ASSERT_TRUE(other.Connected());
  ASSERT_TRUE(other.Send(testsupport::GuestLogin("e2e-bingo-other")));
  ASSERT_TRUE(other.NextOf(PackCommand::SC_Login_Ret));
  ASSERT_TRUE(other.Send(Buy(1)));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return hall->Room(1)->cards == 2; }));

  ASSERT_EQ(hall->GameRooms().Draw(1), "");
  auto room = hall->Room(1);
  ASSERT_TRUE(room && !room->balls.empty());
  // The second player first, two robots, the client, two more robots.
  ASSERT_TRUE(other.Send(Claim(room->roundId, room->balls[0])));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Listed() == 1; })) << "the second player's claim";
  Settle();
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(hall->GameRooms().RobotClaim(1), "");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Listed() == static_cast<size_t>(2 + i); }));
    Settle();
  }
  lobby->SendPacket(Claim(room->roundId, room->balls[0]));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Listed() == 4; })) << "the client's own claim";
  Settle();
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(hall->GameRooms().RobotClaim(1), "");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Listed() == static_cast<size_t>(5 + i); }));
    Settle();
  }
  // Every release pass and avatar download has ended.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !List()->hasBegainReleaseTextModel; }));
  engine::Runtime::RunFor(1);

  const auto server = hall->Room(1)->claims;
  ASSERT_EQ(server.size(), 6u);
  const auto& list = bingo::GameManager::Instance->userListArr;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(list[i].at("rankNum"), std::to_string(i + 1));
    EXPECT_EQ(list[i].at("nickName"), server[i].nickname);
  }
  // The large slots show the first three at their homes; the rows hold the last two claims.
  auto* panel = List();
  engine::SceneObject* slots[] = {panel->firstUserObj.Get(), panel->secondUserObj.Get(), panel->thirdUserObj.Get()};
  const engine::Vector3 homes[] = {panel->firstUserObjPos, panel->secondUserObjPos, panel->thirdUserObjPos};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(slots[k]->GetTransform().Position().y, homes[k].y) << k;
    EXPECT_EQ(NameIn(slots[k]), server[static_cast<size_t>(k)].nickname) << k;
  }
  ASSERT_EQ(panel->textModelArr.size(), 2u);
  EXPECT_EQ(NameIn(panel->textModelArr[0].Get()), server[4].nickname);
  EXPECT_EQ(NameIn(panel->textModelArr[1].Get()), server[5].nickname);
  EXPECT_EQ(panel->textModelArr[0]->FindInChildren("RankText", true)->Get<engine::Text>()->GetText(), "5th");
  EXPECT_EQ(panel->bingoNumText->GetText(), "6");

  // The robots in the second and third slots show their pictures from the resource server, each
  // asked for once.
  EXPECT_EQ(res->CountRequests("bingo/icons/*"), 2u);
  for (int k = 1; k < 3; ++k) {
    ASSERT_EQ(server[static_cast<size_t>(k)].icon.rfind("robot0", 0), 0u) << k;
    EXPECT_EQ(res->CountRequests("bingo/icons/" + server[static_cast<size_t>(k)].icon + ".jpg"), 1u) << k;
    auto sprite = slots[k]->FindInChildren("IconImage", true)->Get<engine::Image>()->GetSprite();
    ASSERT_TRUE(sprite) << k;
    EXPECT_EQ(sprite->NativeSize(), (engine::Vector2{16, 16}));
  }

  // The own rank, through the script API.
  EXPECT_EQ(bingo::Player::bingoRankDict, (std::map<int32_t, int32_t>{{1, 4}}));
  auto read = bingo::ScriptEnv::Shared().DoString("ownRank = LuaCallVelk.GetBingoRank()[1]", "check", "check: ");
  ASSERT_TRUE(read) << read.error;
  lua_State* L = bingo::ScriptEnv::Shared().L();
  lua_getglobal(L, "ownRank");
  EXPECT_EQ(lua_tointeger(L, -1), 4);
  lua_pop(L, 1);
}

}  // namespace
