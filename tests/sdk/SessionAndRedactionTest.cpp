// The social stand-in's kept session, the redaction of raw results, and the Apple sign-in service
// component that drops answers once it has died.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "sdk/AppleSignInService.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SocialSdk.h"
#include "sdk/TokenRedaction.h"
#include "SdkFixture.h"
#include "support/EngineWorld.h"

namespace {

using nlohmann::json;
using sdktest::SdkTest;

using SocialSessionTest = SdkTest;

TEST_F(SocialSessionTest, AScriptedSessionBecomesTheTokenWhenTheInitialisationCompletes) {
  // One way an initialisation can be scripted, with the token expected once it has completed.
  struct Case {
    const char* name;
    json init;
    std::optional<std::string> userId;  // none: no token after the init
    std::string token;
    std::vector<std::string> permissions;
  };
  // In the second row the session names only a user, so the token is the development one for "88"
  // and the permissions are the default pair. In the last row a session is present but ignored,
  // because the initialisation failed.
  const Case cases[] = {
      {"explicit", {{"outcome", "success"}, {"session", {{"userId", "77"}, {"permissions", {"email"}}, {"token", "EAAB-kept-77"}}}},
       "77", "EAAB-kept-77", {"email"}},
      {"default token", {{"session", {{"userId", "88"}}}}, "88", sdk::DevelopmentAccessToken("88"),
       {"public_profile", "email"}},
      {"no session", "success", std::nullopt, "", {}},
      {"failed init", {{"outcome", "failure"}, {"session", {{"userId", "99"}}}}, std::nullopt, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The social object is shared, so without this reset a session from one row would still be
    // there in the next.
    sdk::ResetForTests();
    Script({{"social.init", {c.init}}});
    auto& social = sdk::SocialNetwork::Instance();
    // Stays empty if the callback never runs, which keeps that case apart from a callback that saw
    // no login.
    std::optional<bool> loggedInAtCompletion;
    // The login state is read inside the callback, because the session must already be restored
    // when the notice arrives. Checking after the drain could not show that order.
    social.Init([&] { loggedInAtCompletion = social.IsLoggedIn(); }, nullptr);
    EXPECT_FALSE(social.IsLoggedIn()) << "the session is restored when the initialisation completes";
    Drain();
    ASSERT_TRUE(loggedInAtCompletion);
    EXPECT_EQ(*loggedInAtCompletion, c.userId.has_value()) << "the completion notice sees the session";
    auto token = social.CurrentAccessToken();
    ASSERT_EQ(token.has_value(), c.userId.has_value());
    // Rows without a session end here; the checks below read the token.
    if (!token) continue;
    EXPECT_EQ(token->userId, *c.userId);
    EXPECT_EQ(token->tokenString, c.token);
    EXPECT_EQ(token->permissions, c.permissions);
  }
}

TEST_F(SocialSessionTest, TheDefaultSessionTokenPassesTheDevelopmentCheckAndNeverReachesTheLog) {
  Script({{"social.init", {{{"session", {{"userId", "4242"}}}}}}});
  testsupport::LogCapture log;
  auto& social = sdk::SocialNetwork::Instance();
  // Both callbacks may be null, and the session is restored all the same.
  social.Init(nullptr, nullptr);
  Drain();
  auto token = social.CurrentAccessToken();
  ASSERT_TRUE(token);
  // The check takes the user id together with the token, so the generated token has to suit user
  // "4242".
  EXPECT_TRUE(sdk::IsDevelopmentCredential("4242", token->tokenString));
  engine::Log::Info("kept " + token->tokenString);
  // Proves that the line was logged, so the absence of the token below means that it was masked.
  EXPECT_TRUE(log.Contains("kept "));
  EXPECT_FALSE(log.Contains(token->tokenString));
}

TEST(RedactTokensTest, TokenMembersAreMaskedAtAnyDepth) {
  struct Case {
    std::string raw;
    std::string expected;
  };
  // The output is parsed and written again, so members come out sorted by name: "idToken" precedes
  // "id_token" because a capital T sorts before an underscore. In the array row the bare string
  // "token" is a value, not a member name, and is kept. Text that does not parse is replaced by
  // its length, 14 bytes for "EAAB-raw-token", so nothing of it is shown.
  const Case cases[] = {
      {R"({"access_token":"EAAB-1","user_id":"9"})", R"({"access_token":"***","user_id":"9"})"},
      {R"({"a":{"b":[{"token":"t"},{"tokenString":"u"}]}})", R"({"a":{"b":[{"token":"***"},{"tokenString":"***"}]}})"},
      {R"({"id_token":"x","idToken":"y","identityToken":"z","refresh_token":"r","authorization_code":"c"})",
       R"({"authorization_code":"***","idToken":"***","id_token":"***","identityToken":"***","refresh_token":"***"})"},
      // A token that is not a string is masked whole; an empty one stays empty.
      {R"({"token":{"value":"secret"},"access_token":""})", R"({"access_token":"","token":"***"})"},
      // Names are matched exactly: a member that only contains the word is kept.
      {R"({"tokens_left":3,"name":"Ann"})", R"({"name":"Ann","tokens_left":3})"},
      {R"([{"token":"t"},"token"])", R"([{"token":"***"},"token"])"},
      {"EAAB-raw-token", "<14 bytes, not JSON>"},
      {"", "<0 bytes, not JSON>"},
      {R"({"token":"t")", "<12 bytes, not JSON>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdk::RedactTokens(c.raw), c.expected) << c.raw;
  }
}

// The service lives on a scene object; its answers come through the main-thread queue of the frame.
class AppleSignInServiceTest : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    sdk::ResetForTests();
    sdk::AppleSignInService::Register();
  }
  void TearDown() override {
    sdk::ResetForTests();
    EngineWorld::TearDown();
  }
};

TEST_F(AppleSignInServiceTest, ForwardsTheAnswerWhileAliveAndDropsItAfterwards) {
  // Two different user ids, so that a wrongly delivered second answer would show up as "001.b".
  ASSERT_TRUE(sdk::Script::SetJson(R"({"apple.login": [{"outcome": "success", "userId": "001.a"},
                                                        {"outcome": "success", "userId": "001.b"}]})"));
  auto* object = engine::SceneObject::Create("AppleButton");
  auto* service = object->Add<sdk::AppleSignInService>();
  std::vector<std::string> answered;
  service->Login([&](const sdk::AppleLoginResult& r) { answered.push_back(r.userInfo.userId); });
  // Running frames delivers queued answers here, in place of a direct drain.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(answered, (std::vector<std::string>{"001.a"}));

  service->Login([&](const sdk::AppleLoginResult& r) { answered.push_back(r.userInfo.userId); });
  // The request was made while the service was alive. Destroying its object before the next frame
  // leaves the answer on its way to a dead component.
  engine::Destroy(object);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(answered, (std::vector<std::string>{"001.a"})) << "the answer after the service died is dropped";
  // The dropped answer leaves exactly one log line.
  EXPECT_EQ(log.Count("answer after the service was destroyed"), 1);
  EXPECT_TRUE(engine::ComponentRegistry::Instance().Find("AppleSignInService"));
}

}  // namespace
