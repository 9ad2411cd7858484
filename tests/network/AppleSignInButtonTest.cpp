// The Apple sign-in button against the development hall server: every successful answer logs in once
// with the Apple id, the display name and the identity token as credential; an answer with an error
// text, even an empty one, sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HallSessionWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "network/AppleLoginBtnControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/AppleSignInService.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"
#include "support/LoginWire.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using testsupport::PumpUntil;
using testsupport::SentLogin;

class AppleSignInButton : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    AppleLoginBtnControl::Register();
    ASSERT_NO_FATAL_FAILURE(OpenSession());
    auto* canvas = MakeCanvas("LoginCanvas");
    button = MakeButton("Btn_apple", canvas, {0, 0}, {300, 100});
    control = button->Object().Add<AppleLoginBtnControl>();
    engine::Runtime::RunFrames(1);
  }

  std::vector<SentLogin> Logins() const {
    std::vector<SentLogin> logins;
    for (const auto& body : ReceivedBodies(static_cast<int32_t>(PackCommand::CS_Login)))
      logins.push_back(SentLogin::Parse(body));
    return logins;
  }

  engine::Button* button = nullptr;
  AppleLoginBtnControl* control = nullptr;
};

TEST_F(AppleSignInButton, EachSuccessfulAnswerLogsInOnceAndAnErrorTextSendsNothing) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"apple.login": [
      {"outcome": "success", "userId": "001.ann", "displayName": "Ann"},
      {"outcome": "failure", "error": ""},
      {"outcome": "cancel"},
      {"outcome": "success", "userId": "001.bob", "displayName": ""},
      {"outcome": "success", "userId": "001.bob", "displayName": ""}]})"));
  EXPECT_TRUE(button->Object().Get<sdk::AppleSignInService>()) << "the service is added when the button starts";
  for (int i = 0; i < 5; ++i) button->Press();
  ASSERT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_Login), 3));
  engine::Runtime::RunFrames(5);

  struct Expected {
    const char* id;
    const char* name;
  };
  const Expected expected[] = {{"001.ann", "Ann"}, {"001.bob", ""}, {"001.bob", ""}};
  auto logins = Logins();
  ASSERT_EQ(logins.size(), std::size(expected)) << "no guard against repeated taps; errors send nothing";
  for (size_t i = 0; i < logins.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(logins[i].kind, 1);
    EXPECT_EQ(logins[i].id, expected[i].id);
    EXPECT_EQ(logins[i].name, expected[i].name) << "an empty display name is an empty name string";
    EXPECT_EQ(logins[i].credential, sdk::DevelopmentIdentityToken(expected[i].id)) << "the identity token";
  }
  EXPECT_EQ(log.Count("Sign in with Apple error: "), 2) << "a present but empty error text is a failure";
  EXPECT_TRUE(log.Contains("Sign in with Apple error: The user canceled the authorization"));
  EXPECT_EQ(log.Count("Sign in with Apple completed"), 5);

  EXPECT_TRUE(Player::isAppleIdLogin);
  EXPECT_FALSE(Player::isFBLogin);
  EXPECT_FALSE(engine::Prefs::HasKey(PrefsKeys::kUserFBId));
  EXPECT_TRUE(NetLobby::HasAppleSignIn());
  EXPECT_EQ(NetLobby::AppleSignInUserId(), "001.bob");
  EXPECT_FALSE(log.Contains(sdk::DevelopmentIdentityToken("001.ann"))) << "the identity token never reaches the log";

  ASSERT_TRUE(PumpUntil([] { return Player::pid > 0; })) << "the server accepts the Apple login";
}

TEST_F(AppleSignInButton, AnAnswerAfterTheButtonWentIsDropped) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"apple.login": [{"outcome": "success", "userId": "001.gone"}]})"));
  button->Press();
  engine::Destroy(&button->Object());
  engine::Runtime::RunFrames(5);
  EXPECT_TRUE(Logins().empty());
  EXPECT_FALSE(Player::isAppleIdLogin);
}

}  // namespace
}  // namespace bingo
