// The root object's social login from inside the hall and its token refresh, against the development
// hall server: the success action comes first, a good profile answer binds (152) and refreshes the
// screens, a refresh binds the id it read when it started, and no token reaches the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LoginWorld.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "network/MyFB.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using testsupport::PumpUntil;

// Every test starts with a logged-in guest account and two hall refresh messages being recorded in
// heard, so a binding has an account to attach to and its effect on the screens can be counted.
class SocialBinding : public testsupport::LoginWorld {
 protected:
  void SetUp() override {
    LoginWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenHall());
    // A guest account to bind.
    lobby->SendLoginMessageToServer("", "");
    // The login answer comes from a real server at its own pace, so frames are pumped until it has
    // set the pid. A binding sent earlier would have no account behind it.
    ASSERT_TRUE(PumpUntil([] { return Player::pid > 0; }));
    engine::Runtime::RunFrames(3);
    // Listening starts only after the login has been handled, so refreshes raised by the login
    // itself do not count in the tests.
    Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
    Listen(static_cast<int32_t>(PackCommand::CC_RefreshHallLeftActiveBtns));
  }
  // The comparison yields 0 or 1, so n grows by one for each recorded pack with this id. Clearing
  // heard restarts the count.
  int Heard(PackCommand command) const {
    int n = 0;
    for (const auto& pack : heard) n += pack->msgid == command;
    return n;
  }
  static void Script(const std::string& json) { ASSERT_TRUE(sdk::Script::SetJson(json)); }
  // Makes a token current without running a login, which gives the refresh tests a known starting
  // point. The credential is derived from the user id, so a test can later check which id it
  // belongs to.
  static void SetToken(const std::string& userId) {
    sdk::SocialNetwork::Instance().SetCurrentAccessToken(
        sdk::AccessToken{userId, {"public_profile", "email"}, sdk::DevelopmentAccessToken(userId)});
  }
};

TEST_F(SocialBinding, TheSuccessActionRunsFirstAndAGoodProfileAnswerBinds) {
  // A graph answer is raw text, so the profile is JSON inside a JSON string and needs the escaped
  // quotes. The profile code receives {"id":"777","name":"Bob"}.
  Script(R"({"social.login": [{"outcome": "success", "userId": "777"}],
             "social.graph": ["{\"id\":\"777\",\"name\":\"Bob\"}"]})");
  std::vector<std::string> order;
  // The action notes its place in the sequence by looking for the profile callback's log line at
  // the moment it runs. It also checks that the login flag and the stored id are already set by
  // then, because an action may read them.
  gm->TouristFaceBookLoginSuccessCallBack = [&] {
    order.push_back(log.Contains("ProfileCallback") ? "after the profile answer" : "before the profile answer");
    EXPECT_TRUE(Player::isFBLogin);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kUserFBId), "777");
  };
  gm->TouristFaceBookLoginClick();
  EXPECT_TRUE(log.Contains("FaceBookClick"));
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1));
  // The server receiving the request is not the end of the exchange. These frames leave room for
  // its answer to be handled before the refreshes are counted.
  engine::Runtime::RunFrames(5);

  // Comparing the whole vector checks the order and also that the action ran exactly once.
  EXPECT_EQ(order, (std::vector<std::string>{"before the profile answer"}));
  ASSERT_EQ(Bindings().size(), 1u);
  EXPECT_EQ(Bindings()[0].id, "777");
  EXPECT_EQ(Bindings()[0].name, "Bob");
  EXPECT_TRUE(sdk::IsDevelopmentCredential("777", Bindings()[0].credential));
  EXPECT_EQ(Player::iconFBId, "777");
  // The left buttons must be refreshed exactly once, while the user info may be refreshed more
  // than once.
  EXPECT_EQ(Heard(PackCommand::CC_RefreshHallLeftActiveBtns), 1);
  EXPECT_GE(Heard(PackCommand::CC_RefreshUserInfoShowUI), 1);
  auto graphs = SdkCalls("social");
  ASSERT_FALSE(graphs.empty());
  // back() is the last recorded social call, so this also shows that no other call followed the
  // profile request.
  EXPECT_EQ(graphs.back()["call"], "GraphGet");
  EXPECT_EQ(graphs.back()["args"]["path"], "/777/");
}

// The success action depends on the login alone, so it runs even when the profile that follows is
// unusable. The binding and both refreshes need a profile with a name.
TEST_F(SocialBinding, ACancelOrAnAnswerWithoutANameBindsNothing) {
  struct Case {
    const char* name;
    const char* script;
    bool actionRuns;
  };
  const Case cases[] = {
      {"cancel", R"({"social.login": ["cancel"]})", false},
      {"profile without a name", R"({"social.login": [{"outcome": "success", "userId": "778"}],
                                     "social.graph": ["{\"id\":\"778\"}"]})", true},
      {"profile error", R"({"social.login": [{"outcome": "success", "userId": "779"}],
                            "social.graph": [{"error": "OAuthException"}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the recorded packs are dropped before each. The bindings are
    // not cleared, so each check for none also covers the cases before it.
    heard.clear();
    Script(c.script);
    int ran = 0;
    gm->TouristFaceBookLoginSuccessCallBack = [&] { ++ran; };
    gm->TouristFaceBookLoginClick();
    // Nothing is expected to arrive, so there is no condition to pump for. Settling gives an
    // unwanted binding the time to appear.
    Settle();
    EXPECT_EQ(ran, c.actionRuns ? 1 : 0);
    EXPECT_TRUE(Bindings().empty());
    EXPECT_EQ(Heard(PackCommand::CC_RefreshHallLeftActiveBtns), 0);
    EXPECT_EQ(Heard(PackCommand::CC_RefreshUserInfoShowUI), 0);
  }
  // Counted over all three cases: only the first one cancels.
  EXPECT_EQ(log.Count("User cancelled login"), 1);
}

TEST_F(SocialBinding, ARefreshBindsTheIdItReadWhenItStarted) {
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "555");
  SetToken("555");
  // The profile answer has no id, so the 555 in the binding cannot have come from it.
  Script(R"({"social.refresh": ["success"], "social.graph": ["{\"name\":\"Cy\"}"]})");
  gm->RefreshFBAccessToken();
  // The stored id changes while the refresh is still under way, as no frame has been pumped since
  // the call. Reading it again when the answer arrives would bind 999.
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "999");
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1));
  EXPECT_EQ(Bindings()[0].id, "555");
  EXPECT_EQ(Bindings()[0].name, "Cy");
  EXPECT_TRUE(sdk::IsDevelopmentCredential("555", Bindings()[0].credential));
}

TEST_F(SocialBinding, AFailedRefreshMakesTheEmptyTokenCurrentAndStillAsksForTheProfile) {
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "555");
  SetToken("555");
  Script(R"({"social.refresh": [{"outcome": "failure", "error": "expired"}], "social.graph": ["{\"name\":\"Cy\"}"]})");
  gm->RefreshFBAccessToken();
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1));
  // The failed refresh has replaced the token set above with an empty one, so the network counts
  // as logged out although the stored id is still 555.
  EXPECT_FALSE(sdk::SocialNetwork::Instance().IsLoggedIn());
  EXPECT_EQ(Bindings()[0].id, "555");
  EXPECT_TRUE(Bindings()[0].credential.empty()) << "no token to carry; the server refuses it";
  bool asked = false;
  // Any position in the record will do, so the result is gathered over all the calls and does not
  // rest on the last one.
  for (const auto& call : SdkCalls("social")) asked |= call["call"] == "GraphGet" && call["args"]["path"] == "/555/";
  EXPECT_TRUE(asked);
}

TEST_F(SocialBinding, NoTokenReachesTheLogAndRawResultsAreMasked) {
  // Scripted answers are used up in order. The first login takes "888" and the profile "Dee", the
  // refresh takes its new token and the profile "oops", and the login further down takes the
  // failure.
  Script(R"({"social.login": [{"outcome": "success", "userId": "888", "token": "EAAB-live-888"},
                               {"outcome": "failure", "error": "network unreachable"}],
             "social.refresh": [{"outcome": "success", "token": "EAAB-refreshed-888"}],
             "social.graph": ["{\"name\":\"Dee\"}", "oops"]})");
  gm->TouristFaceBookLoginClick();
  gm->RefreshFBAccessToken();
  // What the stand-in announced when it issued the tokens is forgotten: the handling of the answers
  // must mask them by itself.
  engine::Log::ClearSecrets();
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1));
  // The refresh's profile answer is not JSON: logged by its length, nothing bound.
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("not JSON>"); }));
  sdk::SocialNetwork::Instance().LogOut();
  int failures = 0;
  // Only the failure action is given, and it merely counts, because the test is about what the
  // failed result leaves in the log.
  MyFB::FBLogin(nullptr, [&](bool, std::string) { ++failures; });
  ASSERT_TRUE(PumpUntil([&] { return failures == 1; }));
  // By now the handling of the answers must have made both tokens known to the log, so even an
  // unrelated later line has them masked.
  engine::Log::Info("later: EAAB-live-888 EAAB-refreshed-888");

  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("EAAB-live-888"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("EAAB-refreshed-888"), std::string::npos) << entry.message;
  }
  EXPECT_TRUE(log.Contains(R"(result:{"access_token":"***","user_id":"888"})")) << "the login's raw result";
  EXPECT_TRUE(log.Contains(R"(RefreshFBAccessToken: {"access_token":"***")")) << "the refresh's raw result";
  // The answer "oops" has four characters, hence the 4 bytes.
  EXPECT_TRUE(log.Contains("ProfileCallback: <4 bytes, not JSON>"));
  EXPECT_TRUE(log.Contains(R"({"error":"network unreachable"})")) << "the failed login's raw result";
  // Shows that the line with both tokens was really written. Without this, the loop above would
  // also pass if the line had been dropped.
  EXPECT_TRUE(log.Contains("later: "));
}

}  // namespace
}  // namespace bingo
