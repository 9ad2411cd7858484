#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "sdk/AppleSignIn.h"
#include "sdk/SocialSdk.h"
#include "SdkFixture.h"

namespace {

using nlohmann::json;
using sdktest::SdkTest;

using SocialLoginTest = SdkTest;

TEST_F(SocialLoginTest, ScriptedSuccessFailureAndCancelPlayBackInOrder) {
  // Three entries serve four logins, so the last login shows the default answer.
  Script({{"social.login",
           {{{"outcome", "success"}, {"userId", "4242"}, {"token", "EAAB-token-4242"}},
            {{"outcome", "failure"}, {"error", "network unreachable"}},
            "cancel"}}});
  auto& social = sdk::SocialNetwork::Instance();
  std::vector<sdk::LoginResult> results;
  for (int i = 0; i < 4; ++i) {
    social.LogInWithReadPermissions({"public_profile", "email"},
                                    [&](const sdk::LoginResult& r) { results.push_back(r); });
  }
  EXPECT_TRUE(results.empty()) << "answers wait for the main thread's drain";
  Drain();
  ASSERT_EQ(results.size(), 4u);

  ASSERT_TRUE(results[0].accessToken);
  EXPECT_EQ(results[0].accessToken->userId, "4242");
  EXPECT_EQ(results[0].accessToken->tokenString, "EAAB-token-4242");
  // The script names no permissions, so the token carries those asked for in the login call.
  EXPECT_EQ(results[0].accessToken->permissions, (std::vector<std::string>{"public_profile", "email"}));
  EXPECT_FALSE(results[0].cancelled);
  EXPECT_TRUE(results[0].error.empty());

  EXPECT_FALSE(results[1].accessToken);
  EXPECT_EQ(results[1].error, "network unreachable");
  EXPECT_FALSE(results[1].cancelled);

  EXPECT_FALSE(results[2].accessToken);
  EXPECT_TRUE(results[2].cancelled);
  // Past the end of the script the login answers its default, a cancel.
  EXPECT_TRUE(results[3].cancelled);

  // The failure and the two cancels came after the successful login, yet its token is still the
  // current one.
  ASSERT_TRUE(social.CurrentAccessToken());
  EXPECT_EQ(social.CurrentAccessToken()->userId, "4242");
  social.LogOut();
  // Logging out takes effect at once, without a drain.
  EXPECT_FALSE(social.IsLoggedIn());
}

TEST_F(SocialLoginTest, AnIssuedTokenNeverReachesTheLog) {
  Script({{"social.login", {{{"outcome", "success"}, {"userId", "77"}, {"token", "EAAB-secret-77"}}}}});
  testsupport::LogCapture log;
  sdk::SocialNetwork::Instance().LogInWithReadPermissions({"email"}, [](const sdk::LoginResult& r) {
    // The token is logged twice, on its own and inside the raw result, so both forms must be
    // masked. Reading accessToken unchecked relies on the scripted success.
    engine::Log::Info("token " + r.accessToken->tokenString + " raw " + r.rawResult);
  });
  Drain();
  // Shows that the callback ran and its line was written. Without this, the next check would also
  // pass on an empty log.
  ASSERT_EQ(log.Count("token"), 1);
  EXPECT_FALSE(log.Contains("EAAB-secret-77"));
}

TEST_F(SocialLoginTest, InitRefreshGraphShareAndAppLinkAnswerFromTheScript) {
  // One Init plays both entries of "social.hide", with false reported as hidden and true as shown.
  // "social.appLink" is a single object rather than a list.
  Script({{"social.hide", {false, true}},
          {"social.login", {{{"outcome", "success"}, {"userId", "9"}, {"token", "tok-9-first"}}}},
          {"social.refresh", {{{"outcome", "success"}, {"token", "tok-9-second"}}, "failure"}},
          {"social.graph", {R"({"id":"9","name":"Ann"})", {{"error", "OAuthException"}}}},
          {"social.share", {{{"outcome", "success"}, {"postId", "p-1"}}, "cancel"}},
          {"social.appLink", {{"url", "https://app.link/x"}, {"ref", "r"}}}});
  auto& social = sdk::SocialNetwork::Instance();
  std::vector<std::string> seen;
  EXPECT_FALSE(social.IsInitialized());
  social.Init([&] { seen.push_back("init"); }, [&](bool shown) { seen.push_back(shown ? "shown" : "hidden"); });
  EXPECT_TRUE(social.IsInitialized());
  social.LogInWithReadPermissions({"email"}, [](const sdk::LoginResult&) {});
  std::vector<sdk::AccessTokenRefreshResult> refreshes;
  // Both refreshes are requested before the login answer is drained, yet the first must still find
  // user "9".
  social.RefreshCurrentAccessToken([&](const sdk::AccessTokenRefreshResult& r) { refreshes.push_back(r); });
  social.RefreshCurrentAccessToken([&](const sdk::AccessTokenRefreshResult& r) { refreshes.push_back(r); });
  std::vector<sdk::GraphResult> graphs;
  // Answers are matched by order, not by path. The first query gets the JSON text, the second the
  // error, and the third finds the list used up.
  social.GraphGet("/9/", [&](const sdk::GraphResult& r) { graphs.push_back(r); });
  social.GraphGet("/me/picture", [&](const sdk::GraphResult& r) { graphs.push_back(r); });
  social.GraphGet("me?fields=id,name,picture", [&](const sdk::GraphResult& r) { graphs.push_back(r); });
  std::vector<sdk::ShareResult> shares;
  for (int i = 0; i < 2; ++i) {
    social.ShareLink("https://store.test/app", "ShareLink", "desc", "https://pic.test/a.jpg",
                     [&](const sdk::ShareResult& r) { shares.push_back(r); });
  }
  // Starts empty, so the later check can tell that the callback ran at all.
  std::optional<sdk::AppLinkResult> link;
  social.GetAppLink([&](const sdk::AppLinkResult& r) { link = r; });
  Drain();

  // The completion notice comes before the visibility changes.
  EXPECT_EQ(seen, (std::vector<std::string>{"init", "hidden", "shown"}));
  ASSERT_EQ(refreshes.size(), 2u);
  ASSERT_TRUE(refreshes[0].accessToken);
  EXPECT_EQ(refreshes[0].accessToken->userId, "9") << "a refresh keeps the user of the current token";
  EXPECT_EQ(refreshes[0].accessToken->tokenString, "tok-9-second");
  EXPECT_FALSE(refreshes[1].accessToken);
  EXPECT_FALSE(refreshes[1].error.empty());
  ASSERT_EQ(graphs.size(), 3u);
  EXPECT_EQ(graphs[0].rawResult, R"({"id":"9","name":"Ann"})");
  EXPECT_TRUE(graphs[0].error.empty());
  EXPECT_EQ(graphs[1].error, "OAuthException");
  EXPECT_FALSE(graphs[2].error.empty()) << "an unscripted query fails";
  ASSERT_EQ(shares.size(), 2u);
  // The first share succeeds with the scripted post id and the second is cancelled, again in
  // script order.
  EXPECT_EQ(shares[0].postId, "p-1");
  EXPECT_TRUE(shares[1].cancelled);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, "https://app.link/x");
  EXPECT_EQ(link->ref, "r");
}

TEST_F(SocialLoginTest, AFailedInitCallsBackAndStaysUninitialised) {
  Script({{"social.init", {"failure"}}});
  auto& social = sdk::SocialNetwork::Instance();
  int calls = 0;
  // The completion callback carries no result and runs after a failure too, so a caller has to ask
  // IsInitialized to learn the outcome.
  social.Init([&] { ++calls; }, nullptr);
  Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(social.IsInitialized());
  // A failed attempt must not block another one. The single scripted failure is used up, so this
  // attempt gets the default.
  social.Init([&] { ++calls; }, nullptr);
  Drain();
  EXPECT_TRUE(social.IsInitialized()) << "past the script the init succeeds";
}

TEST_F(SocialLoginTest, ProfilePictureAddressEncodesTheUserId) {
  // The settings are shared by the whole process. They are copied here and put back at the end, so
  // that the changed address does not leak into later tests. The EXPECT checks in between do not
  // leave the test early.
  engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().socialPictureUrl = "https://graph.test";
  auto& social = sdk::SocialNetwork::Instance();
  EXPECT_EQ(social.ProfilePictureUrl("1234", true), "https://graph.test/1234/picture?type=large");
  EXPECT_EQ(social.ProfilePictureUrl("1234", false), "https://graph.test/1234/picture");
  // The slash becomes %2F and the question mark %3F, while dots stay as they are. The id thus
  // remains one path segment and cannot start a query.
  EXPECT_EQ(social.ProfilePictureUrl("../x?y", false), "https://graph.test/..%2Fx%3Fy/picture");
  engine::Settings::Current() = saved;
}

using AppleSignInTest = SdkTest;

TEST_F(AppleSignInTest, ScriptedSuccessFailureAndCancelPlayBackInOrder) {
  // The success entry gives no state and no detection status; the values checked below for both
  // are defaults.
  Script({{"apple.login",
           {{{"outcome", "success"},
             {"userId", "001.apple"},
             {"displayName", "Bo"},
             {"email", "bo@example.test"},
             {"idToken", "eyJ-identity-token"}},
            {{"outcome", "failure"}, {"error", ""}},
            "cancel"}}});
  std::vector<sdk::AppleLoginResult> results;
  for (int i = 0; i < 3; ++i) sdk::AppleSignIn::Instance().Login([&](const auto& r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());
  Drain();
  ASSERT_EQ(results.size(), 3u);

  // Success is told by the error being absent, not by its text being empty.
  EXPECT_FALSE(results[0].error.has_value());
  EXPECT_EQ(results[0].state, sdk::AppleCredentialState::Authorized);
  EXPECT_EQ(results[0].userInfo.userId, "001.apple");
  EXPECT_EQ(results[0].userInfo.displayName, "Bo");
  EXPECT_EQ(results[0].userInfo.email, "bo@example.test");
  EXPECT_EQ(results[0].userInfo.idToken, "eyJ-identity-token");
  EXPECT_EQ(results[0].userInfo.userDetectionStatus, sdk::AppleUserDetectionStatus::LikelyReal);

  // An empty error text is still an error: present, not null.
  ASSERT_TRUE(results[1].error.has_value());
  EXPECT_EQ(*results[1].error, "");
  ASSERT_TRUE(results[2].error.has_value());
  // A cancel is reported as an error with a text of its own, and no user data comes with it.
  EXPECT_FALSE(results[2].error->empty());
  EXPECT_TRUE(results[2].userInfo.userId.empty());
}

}  // namespace
