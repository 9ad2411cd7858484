// The scripts' view of the hall connection's pushers, the analytics and click-record bridges and the
// preference keys, on the shared script environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "scripting/bind/HallNetworkBinders.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/ScriptFixture.h"

namespace bingo {
namespace {

class HallNetworkBindings : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    sdk::ResetForTests();
    bind::AddHallNetworkBinders();
    auto* object = engine::SceneObject::Create("NetLobby");
    object->Add<NetLobby>();
    engine::Runtime::RunFrames(1);
    for (int32_t c : {1004, 1011, 1026}) {
      NetEventHandler::AddNetEvent(c, PackageEventHandler{HandlerKey{this, "Heard"}, [this](const std::shared_ptr<Package>& p) {
                                     heard.push_back(p);
                                   }});
    }
  }
  void TearDown() override {
    sdk::ResetForTests();
    ScriptWorld::TearDown();
  }
  std::vector<std::shared_ptr<Package>> heard;
};

TEST_F(HallNetworkBindings, ScriptsPushLocalEventsWithTheirPayloads) {
  ASSERT_TRUE(Run(R"(
    local lobby = NetLobby.Instance
    lobby:RefreshClientUserInfoUI()
    lobby:RefreshClientUserTicketAndItemUIWithOutRall(12, -3)
    lobby:ShowHalloweenMsg("from a script")
  )"));
  engine::Runtime::RunFrames(3);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0]->mid, 1004);
  heard[1]->ResetLocalMessage();
  EXPECT_EQ(heard[1]->ReadInt(), 12);
  EXPECT_EQ(heard[1]->ReadInt(), -3);
  heard[2]->ResetLocalMessage();
  EXPECT_EQ(heard[2]->ReadString(), "from a script");
}

TEST_F(HallNetworkBindings, BridgesAndKeysForScripts) {
  ASSERT_TRUE(Run(R"(
    RecordPush.SF_Custom("Rookie-Guide003")
    RecordPush.SF_Custom("GameRound", { card = "4" })
    RecordPush.SF_Level(3, 90)
    TA.Login("10042")
  )"));
  std::string record;
  for (const std::string& line : sdk::CallRecord::Lines()) record += line + "\n";
  EXPECT_NE(record.find("Rookie-Guide003"), std::string::npos);
  EXPECT_NE(record.find("\"card\":\"4\""), std::string::npos) << record;
  EXPECT_NE(record.find("af_level_achieved"), std::string::npos);
  EXPECT_NE(record.find("10042"), std::string::npos);

  EXPECT_EQ(Eval<int>("BIClick.Exted8"), 13);
  EXPECT_EQ(Eval<int>("BIClick.WeekMonthCard"), 4);
  EXPECT_EQ(Eval<std::string>("PrefsKeys.PushToken"), "PushToken");
  EXPECT_EQ(Eval<std::string>("PrefsKeys.userChooseHardLevelId"), "userChooseHardLevelId");
  auto bad = Run("BIRecord.Log(14)");
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("not a BIClick"), std::string::npos) << bad.error;
  EXPECT_TRUE(Run("BIRecord.Log(BIClick.Gift)")) << "sent on the hall connection (not connected here: lost)";
}

TEST_F(HallNetworkBindings, ScriptsSendHallRequestsAndReadTheUpkeepState) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  NetLobby::Instance->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  ASSERT_TRUE(Run(R"(
    local lobby = NetLobby.Instance
    lobby:SendUserCompensateToServer(30)
    lobby:SendLoginMessageToServer(nil, nil)
  )"));
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_UserCompensate), 1, std::chrono::seconds(2)));
  auto frames = server->Received();
  std::vector<uint8_t> compensate;
  for (const auto& f : frames)
    if (f.command == static_cast<int32_t>(PackCommand::CS_UserCompensate)) compensate = f.body;
  EXPECT_EQ(compensate, (std::vector<uint8_t>{0, 0, 0, 30}));
  EXPECT_EQ(Player::ShowTextCompensateNum, 30);
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_Login), 1, std::chrono::seconds(2)))
      << "nil ids log in as the guest";

  EXPECT_TRUE(Eval<bool>("NetLobby.Instance.heartHasNet"));
  EXPECT_FALSE(Eval<bool>("NetLobby.Instance.bDisconnectionWithLogin"));
  EXPECT_EQ(Eval<std::string>("NetLobby.Instance.host"), "127.0.0.1");
  EXPECT_EQ(Eval<int>("NetLobby.Instance.port"), server->Port());
  GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetBad;
  EXPECT_TRUE(Eval<bool>("GameManager.GameNetStatu == GameNetStatu.HeartNetBad"));
  EXPECT_FALSE(Run("GameManager.GameNetStatu = GameNetStatu.NetOk")) << "read only";
  EXPECT_FALSE(Run("NetLobby.Instance.bInstability = true")) << "read only";
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetBad);
  for (const char* name : {"UIDisconnect", "ReconnectionUI"}) {
    EXPECT_EQ(Eval<std::string>(std::string("type(") + name + ")"), "table") << name;
  }
  engine::Runtime::Reset();  // the connection's thread stops before the server goes
}

}  // namespace
}  // namespace bingo
