// The scripts' social wrapper against the scripted social stand-in: graph queries only while logged
// in, share answers, the address check before the SDK, invitations that send nothing, the application
// link, and raw results logged with their tokens masked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "network/MyFB.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "support/LogCapture.h"

namespace {

using nlohmann::json;
using bingo::MyFB;

// Every piece of process-wide state the wrapper touches (the log, the main-thread queue, the
// scripted SDK and MyFB itself) is reset both before and after a test, so neither an answer still
// queued nor a stored application link can carry over into the next one.
class MyFBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::ResetForTests();
    engine::Log::SetStderr(false);
    engine::MainThreadQueue::Clear();
    sdk::ResetForTests();
    MyFB::ResetForTests();
    log.emplace();
  }
  void TearDown() override {
    log.reset();
    engine::MainThreadQueue::Clear();
    sdk::ResetForTests();
    MyFB::ResetForTests();
    engine::Log::ResetForTests();
  }
  static void Script(const json& script) { ASSERT_TRUE(sdk::Script::SetJson(script.dump())); }
  static void Drain() { engine::MainThreadQueue::Drain(); }
  // Parses each recorded line as JSON and keeps the call names of the social SDK in the order they
  // were made. Records of other SDKs are skipped, so an empty result means only that no social
  // call happened.
  static std::vector<std::string> SocialCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : sdk::CallRecord::Lines()) {
      json call = json::parse(line);
      if (call["sdk"] == "social") calls.push_back(call["call"].get<std::string>());
    }
    return calls;
  }
  // Logs in through the SDK directly, not through MyFB, with one scripted success. The drain lets
  // the answer arrive before the test goes on, and clearing the record afterwards keeps the login
  // itself out of the calls a test checks later.
  static void LogIn(const std::string& userId, const std::string& token) {
    sdk::Script::Set({{"social.login", {{{"outcome", "success"}, {"userId", userId}, {"token", token}}}}});
    sdk::SocialNetwork::Instance().LogInWithReadPermissions({"email"}, nullptr);
    Drain();
    sdk::CallRecord::Clear();
  }
  // Made after the log's reset, which drops every listener.
  std::optional<testsupport::LogCapture> log;
};

// The same three queries run twice, first logged out and then logged in, so the missing answers in
// the first half come from the login state and not from the queries.
TEST_F(MyFBTest, GraphQueriesWhileLoggedOutNeverCallBack) {
  std::vector<std::string> answers;
  MyFB::GetMyInfo([&](std::string raw) { answers.push_back("me " + raw); });
  MyFB::GetFBFriendInGame([&](std::string raw) { answers.push_back("friends " + raw); });
  MyFB::GetFBFriendInvitable();
  Drain();
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(SocialCalls().empty()) << "nothing reaches the SDK";
  EXPECT_EQ(log->Count("GetFBFriendInGame"), 1);

  LogIn("31", "EAAB-graph-31");
  // The answers are used up in call order: the first goes to GetMyInfo, the second to
  // GetFBFriendInGame and the third, which carries a token, to GetFBFriendInvitable.
  Script({{"social.graph", {R"({"id":"31","name":"Ann"})", R"({"data":[]})", R"({"data":[],"access_token":"EAAB-x"})"}}});
  MyFB::GetMyInfo([&](std::string raw) { answers.push_back("me " + raw); });
  MyFB::GetFBFriendInGame([&](std::string raw) { answers.push_back("friends " + raw); });
  MyFB::GetFBFriendInvitable();
  Drain();
  // Three queries give two answers, because GetFBFriendInvitable takes no callback; its result
  // shows only in the log.
  EXPECT_EQ(answers, (std::vector<std::string>{R"(me {"id":"31","name":"Ann"})", R"(friends {"data":[]})"}));
  std::vector<std::string> paths;
  // Reads args.path from every record without filtering by SDK, which works because LogIn cleared
  // the record and only the three graph calls follow.
  for (const std::string& line : sdk::CallRecord::Lines()) paths.push_back(json::parse(line)["args"]["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"me?fields=id,name,picture", "me/friends?fields=id,name,picture",
                                             "/me/invitable_friends?fields=id,name,picture"}));
  // The script puts data before access_token while the log has them the other way round:
  // nlohmann::json sorts object keys, so the logged text is the parsed and rewritten result, with
  // the token replaced on the way.
  EXPECT_TRUE(log->Contains(R"(result: {"access_token":"***","data":[]})"));
  EXPECT_FALSE(log->Contains("EAAB-x"));
}

// Each scripted answer goes through both share functions, because they report differently:
// FBShareLink passes on the post id, or the cancel flag and error, while FBShareLink_Lua tells
// only success from failure.
TEST_F(MyFBTest, ShareAnswersReachTheirCallbacks) {
  struct Case {
    json answer;
    std::string plain;  // what FBShareLink reports
    std::string lua;    // what FBShareLink_Lua reports
  };
  const Case cases[] = {
      {{{"outcome", "success"}, {"postId", "p-1"}}, "success p-1", "success"},
      {{{"outcome", "success"}, {"postId", ""}}, "success ", "success"},
      {"success", "success ", "success"},
      {"cancel", "failure true ", "failure"},
      {{{"outcome", "failure"}, {"error", "quota"}}, "failure false quota", "failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    // The answer is listed twice because each case makes two shares, and each share takes one.
    Script({{"social.share", {c.answer, c.answer}}});
    std::vector<std::string> seen;
    MyFB::FBShareLink(
        "https://store.test/app", "ShareLink", "desc", "https://pic.test/a.jpg",
        [&](std::string postId) { seen.push_back("success " + postId); },
        [&](bool isCancel, std::string error) { seen.push_back(std::string("failure ") + (isCancel ? "true " : "false ") + error); });
    MyFB::FBShareLink_Lua(
        "https://store.test/app", "ShareLink", "desc", "https://pic.test/a.jpg", [&] { seen.push_back("success"); },
        [&] { seen.push_back("failure"); });
    Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{c.plain, c.lua}));
  }
  // Without callbacks nothing is called and nothing breaks.
  Script({{"social.share", {"success", "cancel"}}});
  MyFB::FBShareLink("https://store.test/app", "t", "d", "https://pic.test/a.jpg", nullptr, nullptr);
  MyFB::FBShareLink_Lua("https://store.test/app", "t", "d", "https://pic.test/a.jpg", nullptr, nullptr);
  Drain();
  // The capture is not cleared between cases, so these are totals for the whole test: three
  // success cases times two shares plus one without callbacks make 7, and two failing cases times
  // two plus one cancel make 5.
  EXPECT_EQ(log->Count("ShareLink success!"), 7);
  EXPECT_EQ(log->Count("ShareLink Faild"), 5);
}

TEST_F(MyFBTest, AnAddressThatIsNotAbsoluteStopsBeforeTheSdk) {
  // With a success scripted, a share that got past the address check would run its callback and be
  // counted below.
  Script({{"social.share", "success"}});
  int callbacks = 0;
  // A generic lambda that accepts any arguments, so that one counter fits the callbacks taking a
  // post id, a cancel flag with an error, or nothing.
  auto count = [&](auto&&...) { ++callbacks; };
  // Each of the four calls has exactly one bad address, in turn the link, the picture, the picture
  // again and the invitation's picture, which gives one log line per call. The mailto case shows
  // that having a scheme is not enough.
  MyFB::FBShareLink("/store/apps/details", "t", "d", "https://pic.test/a.jpg", count, count);
  MyFB::FBShareLink("https://store.test/app", "t", "d", "mailto:pic@test", count, count);
  MyFB::FBShareLink_Lua("https://store.test/app", "t", "d", "pic.test/a.jpg", count, count);
  MyFB::FBInvite("https://link.test/x", "not an address", count);
  Drain();
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(SocialCalls().empty());
  EXPECT_EQ(log->Count("not an absolute address"), 4);
  EXPECT_TRUE(log->Contains("\"mailto:pic@test\""));
}

TEST_F(MyFBTest, InvitationsSendNothingAndTheApplicationLinkIsStored) {
  int invited = 0;
  MyFB::FBInvite("", "https://pic.test/a.jpg", [&](std::string) { ++invited; });
  Drain();
  EXPECT_TRUE(log->Contains("appLinkUrl: "));
  EXPECT_EQ(log->Count("appLinkUrl: https"), 0) << "no link has arrived yet";
  EXPECT_TRUE(SocialCalls().empty());

  Script({{"social.appLink", {{"url", "https://app.link/starloom"}, {"ref", "r-1"}, {"targetUrl", "https://t.test/"}}}});
  // Only asks for the link. MyFB::appLinkUrl is filled when the queue is drained, so code that
  // reads it straight after this call still sees the old value.
  MyFB::FBGetAPPLinkUrl();
  EXPECT_EQ(MyFB::appLinkUrl, "") << "the answer comes later";
  Drain();
  EXPECT_EQ(MyFB::appLinkUrl, "https://app.link/starloom");
  EXPECT_TRUE(log->Contains("Ref: r-1"));
  EXPECT_TRUE(log->Contains("TargetUrl: https://t.test/"));
  EXPECT_TRUE(log->Contains("Url: https://app.link/starloom"));

  // Clears the GetAppLink call and the earlier lines, so that the checks below see only what the
  // two invitations do.
  log->Clear();
  sdk::CallRecord::Clear();
  // An empty link falls back to the stored MyFB::appLinkUrl, while a link given by the caller, as
  // in the next call, is used as it is.
  MyFB::FBInvite("", "https://pic.test/a.jpg", [&](std::string) { ++invited; });
  MyFB::FBInvite("https://mine.test/x", "https://pic.test/a.jpg", [&](std::string) { ++invited; });
  Drain();
  EXPECT_TRUE(log->Contains("assignedLink: https://app.link/starloom")) << "the application link stands in";
  EXPECT_TRUE(log->Contains("assignedLink: https://mine.test/x"));
  EXPECT_EQ(invited, 0);
  EXPECT_TRUE(SocialCalls().empty());
}

TEST_F(MyFBTest, InitLogsTheSdkAndAsksForTheApplicationLink) {
  Script({{"social.appLink", {{"url", "https://app.link/init"}}}, {"social.hide", {false}}});
  MyFB::Init();
  // The second drain gives work queued while the first one ran its turn as well, since the link is
  // asked for after the initialisation.
  Drain();
  Drain();
  EXPECT_TRUE(log->Contains("FB OnInitComplete!"));
  EXPECT_TRUE(log->Contains("isGameShown: False"));
  EXPECT_EQ(SocialCalls(), (std::vector<std::string>{"Init", "GetAppLink"}));
  EXPECT_EQ(MyFB::appLinkUrl, "https://app.link/init");
}

TEST_F(MyFBTest, LoginAnswersAndNoTokenInTheLog) {
  // The three logins of the loop take these in order: a failure with an error, a cancel, then a
  // success.
  Script({{"social.login",
           {{{"outcome", "failure"}, {"error", "network unreachable"}}, "cancel",
            {{"outcome", "success"}, {"userId", "52"}, {"token", "EAAB-myfb-52"}}}}});
  std::vector<std::string> seen;
  auto onSucced = [&](const sdk::AccessToken& token) { seen.push_back("ok " + token.userId + " " + token.tokenString); };
  auto onFaild = [&](bool isCancel, std::string error) {
    seen.push_back(std::string("fail ") + (isCancel ? "cancel " : "") + error);
  };
  // One at a time: the stand-in holds the token from the call on.
  for (int i = 0; i < 3; ++i) {
    MyFB::FBLogin(onSucced, onFaild);
    Drain();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"fail network unreachable", "fail cancel ", "ok 52 EAAB-myfb-52"}));
  // A cancel is logged as a failed login too, so the error and the cancel make 2.
  EXPECT_EQ(log->Count("FBLoginFaild"), 2);
  EXPECT_TRUE(log->Contains(R"({"error":"network unreachable"})")) << "the raw result of a failure is logged";
  EXPECT_EQ(log->Count("FBLoginSucceed"), 1);
  // Writes the token on purpose through the plain log. The check after it therefore covers both
  // this line and everything logged since the test began, and shows that masking is not limited to
  // MyFB's own messages.
  engine::Log::Info("token EAAB-myfb-52");
  EXPECT_FALSE(log->Contains("EAAB-myfb-52"));
}

}  // namespace
