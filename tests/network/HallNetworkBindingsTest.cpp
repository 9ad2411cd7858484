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
#include "sdk/SdkScript.h"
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

}  // namespace
}  // namespace bingo
