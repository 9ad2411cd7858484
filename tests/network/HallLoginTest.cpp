// The login request and the hall requests as the development hall server receives them, byte for
// byte: the guest id from the store or made once, the social and Apple logins with their credential,
// and every thin request. A log capture over the logins holds no guest id and no credential.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HallSessionWorld.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "engine/scene/Runtime.h"
#include "sdk/SocialSdk.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using testsupport::Bytes;

Bytes I32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
          static_cast<uint8_t>(u)};
}
Bytes I16(int16_t v) {
  auto u = static_cast<uint16_t>(v);
  return {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}
Bytes Str(const std::string& s) {
  Bytes b = I16(static_cast<int16_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void SetSocialToken(const std::string& userId, const std::string& token) {
  sdk::SocialNetwork::Instance().SetCurrentAccessToken(sdk::AccessToken{userId, {"public_profile"}, token});
}

class HallLogin : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSession());
  }

  // Sends one login and returns the body the server received.
  Bytes LoginBody(const std::function<void()>& send) {
    const size_t before = server->CountReceived(static_cast<int32_t>(PackCommand::CS_Login));
    send();
    EXPECT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_Login), before + 1));
    auto bodies = ReceivedBodies(static_cast<int32_t>(PackCommand::CS_Login));
    return bodies.empty() ? Bytes{} : bodies.back();
  }
};

TEST_F(HallLogin, BodiesByteForByteAndNoSecretInTheLog) {
  // Guest with the stored id.
  engine::Prefs::SetString(PrefsKeys::kAccount, "guest-stored-1");
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("", ""); }),
            Cat({I32(0), Str("guest-stored-1"), Str("android")}));

  // Guest without a stored id: one new id, stored, then sent again by the next guest login.
  engine::Prefs::DeleteKey(PrefsKeys::kAccount);
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("", ""); }),
            Cat({I32(0), Str("device-4711"), Str("android")}));
  EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kAccount), "device-4711");
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("", ""); }),
            Cat({I32(0), Str("device-4711"), Str("android")}));

  // Social: the SDK's access token after the fields the server has always read; none gives "".
  SetSocialToken("fb-42", "social-token-42");
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("fb-42", "Ann"); }),
            Cat({I32(1), Str("fb-42"), Str("Ann"), Str("android"), Str("social-token-42")}));

  // Apple: the kept sign-in's identity token, whatever the social SDK holds.
  NetLobby::SetAppleSignIn("apple-7", "Bo", "apple-id-token-7");
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("apple-7", "Bo"); }),
            Cat({I32(1), Str("apple-7"), Str("Bo"), Str("android"), Str("apple-id-token-7")}));

  sdk::SocialNetwork::Instance().SetCurrentAccessToken(std::nullopt);
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("fb-43", "Cy"); }),
            Cat({I32(1), Str("fb-43"), Str("Cy"), Str("android"), Str("")}));

  EXPECT_TRUE(log.Contains("account:")) << "the stored id's line stays, masked";
  EXPECT_TRUE(log.Contains("guid:")) << "the new id's line stays, masked";
  for (const auto& entry : log.Entries()) {
    for (const char* secret : {"guest-stored-1", "device-4711", "social-token-42", "apple-id-token-7"}) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
      EXPECT_EQ(entry.stackTrace.find(secret), std::string::npos) << entry.stackTrace;
    }
  }
}

TEST_F(HallLogin, ANewGuestIdOffAPhoneIsARandomGuidMadeOnce) {
  engine::Device::SetPlatform(std::string("win"));
  Bytes body = LoginBody([&] { lobby->SendLoginMessageToServer("", ""); });
  const std::string id = engine::Prefs::GetString(PrefsKeys::kAccount);
  ASSERT_EQ(id.size(), 36u) << id;
  EXPECT_EQ(body, Cat({I32(0), Str(id), Str("android")}));
  EXPECT_EQ(LoginBody([&] { lobby->SendLoginMessageToServer("", ""); }), body) << "the stored id is reused";
  EXPECT_EQ(engine::Log::Redact(id), "***");
}

struct RequestCase {
  const char* label;
  std::function<void(NetLobby&)> send;
  PackCommand command;
  Bytes body;
};

TEST_F(HallLogin, EveryHallRequestAsTheServerReceivesIt) {
  Player::gameId = 7;
  Player::userChooseHardLevelId = 2;
  Player::ticket = 90;
  SetSocialToken("fb-9", "social-token-9");
  const std::vector<RequestCase> cases = {
      {"TestEdit", [](NetLobby& l) { l.SendTestEditMessage(10, -20, 30); }, PackCommand::CS_TestEdit,
       Cat({I32(10), I32(-20), I32(30)})},
      {"SubmitData", [](NetLobby& l) { l.SubmitData(); }, PackCommand::CS_SubmitDataForJieSuan,
       Cat({I32(7), I16(1), I16(2), I16(3), I16(4), I16(1), I32(2001), I32(5)})},
      {"PlayInformation", [](NetLobby& l) { l.SendMessageToGetPlayInformation(12); }, PackCommand::CS_GetPlayInfomation,
       I32(12)},
      {"UserInfo", [](NetLobby& l) { l.GetUserInfo(); }, PackCommand::CS_GetUserInfo, {}},
      {"ChooseCard", [](NetLobby& l) { l.UserChooseCardGetBoolAllowChoose(3, 4, 99); }, PackCommand::CS_UserChooseCard,
       Cat({I32(3), I32(4), I32(2)})},
      {"ChallengeProgress", [](NetLobby& l) { l.GetChangleProgressInHall(); }, PackCommand::CS_GetChangleProgress, {}},
      {"Compensate", [](NetLobby& l) { l.SendUserCompensateToServer(250); }, PackCommand::CS_UserCompensate, I32(250)},
      {"Binding", [](NetLobby& l) { l.TouristFBLogin("fb-9", "Cy"); }, PackCommand::CS_TouristFBLogin,
       Cat({Str("fb-9"), Str("Cy"), Str("social-token-9")})},
      {"RankList", [](NetLobby& l) { l.GetRankListInfo(); }, PackCommand::CS_RankInfo_Ret, {}},
      {"HalloweenProgress", [](NetLobby& l) { l.GetHalloweenProgress(21); }, PackCommand::CS_GetHalloweenProgress,
       I32(21)},
      {"AdsSource", [](NetLobby& l) { l.SendGetAdsSourceMsg(); }, PackCommand::CS_GetAdsSource, {}},
      {"VideoReward", [](NetLobby& l) { l.SendGetVideoRewardMsg("Reward_daily"); }, PackCommand::CS_GetVideoReward,
       Str("Reward_daily")},
      {"RewardInfo", [](NetLobby& l) { l.VideoRewardWillGetInfo("Reward_main"); },
       PackCommand::CS_VideoRewardWillGetInfo, Str("Reward_main")},
      {"ShowAd", [](NetLobby& l) { l.SendShowAdAndReduceTimesMsg("Reward_room"); }, PackCommand::CS_ShowAdAndReduceTimes,
       Str("Reward_room")},
  };
  for (const RequestCase& c : cases) c.send(*lobby);
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto command = static_cast<int32_t>(c.command);
    ASSERT_TRUE(PumpUntilReceived(command, 1));
    auto bodies = ReceivedBodies(command);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], c.body);
  }
  EXPECT_EQ(Player::ShowTextCompensateNum, 250);
  EXPECT_TRUE(log.Contains("发送 领取广告奖励 消息 ，pid：Reward_daily"));
  EXPECT_FALSE(log.Contains("social-token-9"));
}

TEST_F(HallLogin, ARequestOnAClosedConnectionIsLost) {
  lobby->Close();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return server->Connections().empty(); }));
  lobby->GetUserInfo();
  lobby->SendUserCompensateToServer(5);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(server->CountReceived(static_cast<int32_t>(PackCommand::CS_GetUserInfo)), 0u);
  EXPECT_EQ(Player::ShowTextCompensateNum, 5) << "the request's own state is set all the same";
}

}  // namespace
}  // namespace bingo
