#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "sdk/AdsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ProductAnalyticsSdk.h"
#include "sdk/PushSdk.h"
#include "sdk/SocialSdk.h"
#include "sdk/UsageAnalyticsSdk.h"
#include "SdkFixture.h"
#include "support/SettingsBuilder.h"

namespace {

using nlohmann::json;
using sdktest::SdkTest;

using CallRecordTest = SdkTest;

TEST_F(CallRecordTest, EveryCallIsWrittenWithItsArgumentsAndSecretsMasked) {
  // The test does not create the "calls" folder, so Open has to make the missing parent itself.
  auto path = dir_ / "calls" / "sdk-calls.jsonl";
  ASSERT_TRUE(sdk::CallRecord::Open(path));
  Script({{"social.login", {{{"outcome", "success"}, {"userId", "55"}, {"token", "EAAB-live-token-55"}}}},
          {"ads.advertiserId", "38400000-8cf0-11bd-b23e-10b96e40000d"}});

  sdk::Attribution::Instance().Init("attr-dev-key-secret", "com.plomar.starloom");
  sdk::Attribution::Instance().TrackEvent("af_level_achieved", {{"af_level", "3"}, {"af_score", "120"}});
  sdk::UsageAnalytics::Instance().StartTracking("usage-client-secret", "android", "v1.0.2", false);
  sdk::Ads::Instance().Init("5f3e2d1c", {"rewardedvideo", "interstitial"});
  std::string advertiser = sdk::Ads::Instance().AdvertiserId();
  auto& social = sdk::SocialNetwork::Instance();
  social.LogInWithReadPermissions({"public_profile", "email"}, [](const sdk::LoginResult&) {});
  // After this the login answer carrying the token has been delivered, so the next call can use
  // that token as an app would.
  Drain();
  // A token inside another argument is masked too.
  social.GraphGet("/55/?access_token=EAAB-live-token-55", [](const sdk::GraphResult&) {});
  // Closed before the file is read, so that its contents are complete. The lines in memory stay
  // readable after the close.
  sdk::CallRecord::Close();

  std::vector<std::string> lines = sdk::CallRecord::Lines();
  std::string file = ReadFile(path);
  std::string joined;
  // Every record ends with a newline, the last one included, so the file must match this text byte
  // for byte.
  for (const auto& line : lines) joined += line + "\n";
  EXPECT_EQ(file, joined) << "the file holds exactly the recorded lines";
  for (const char* secret : {"attr-dev-key-secret", "usage-client-secret", "5f3e2d1c", "EAAB-live-token-55"})
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
  // The advertiser id is a return value, not an argument, and is compared as the caller received
  // it. It must be masked in the record all the same.
  EXPECT_EQ(file.find(advertiser), std::string::npos) << "advertiser id";

  // One expected record. The arguments are compared as parsed JSON, so the order of their members
  // does not matter.
  struct Expected {
    const char* sdk;
    const char* call;
    json args;
  };
  // Rows follow the order of the calls above; setting the script and draining add none. In these
  // initialiser lists, pairs that start with a string become an object, as in "values", while a
  // plain list of strings such as "adUnits" stays an array.
  const Expected expected[] = {
      {"attribution", "Init", {{"devKey", "***"}, {"applicationId", "com.plomar.starloom"}}},
      {"attribution", "TrackEvent", {{"name", "af_level_achieved"}, {"values", {{"af_level", "3"}, {"af_score", "120"}}}}},
      {"usageAnalytics",
       "StartTracking",
       {{"clientId", "***"}, {"channel", "android"}, {"version", "v1.0.2"}, {"requestPermissions", false}}},
      {"ads", "Init", {{"appKey", "***"}, {"adUnits", {"rewardedvideo", "interstitial"}}}},
      {"ads", "AdvertiserId", {{"result", "***"}}},
      {"social", "LogInWithReadPermissions", {{"permissions", {"public_profile", "email"}}}},
      {"social", "GraphGet", {{"path", "/55/?access_token=***"}, {"method", "GET"}}},
  };
  // This has to stop the test on a mismatch, because the loop uses the index of a line to read the
  // expected array and would run past its end if there were extra lines.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    json call = json::parse(lines[i]);
    EXPECT_EQ(call["sdk"], expected[i].sdk);
    EXPECT_EQ(call["call"], expected[i].call);
    EXPECT_EQ(call["args"], expected[i].args);
  }
}

TEST_F(CallRecordTest, RecordAppendsAcrossOpens) {
  auto path = dir_ / "sdk-calls.jsonl";
  ASSERT_TRUE(sdk::CallRecord::Open(path));
  sdk::Attribution::Instance().Start();
  // The same path is opened again without a close in between. The first line must survive, so
  // opening may not truncate the file.
  ASSERT_TRUE(sdk::CallRecord::Open(path));
  sdk::Attribution::Instance().Start();
  sdk::CallRecord::Close();
  // Compared as text, which also fixes the member order sdk, call, args and shows that a call
  // without arguments records an empty object.
  EXPECT_EQ(ReadFile(path), R"({"sdk":"attribution","call":"Start","args":{}})" "\n"
                            R"({"sdk":"attribution","call":"Start","args":{}})" "\n");
}

TEST_F(CallRecordTest, AnUnopenableRecordIsLoggedAndCallsGoOn) {
  testsupport::LogCapture log;
  auto blocker = dir_ / "file";
  // A regular file stands where the record's parent folder would have to be, so the open must
  // fail.
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(sdk::CallRecord::Open(blocker / "calls.jsonl"));
  EXPECT_TRUE(log.Contains("sdk call record"));
  sdk::Attribution::Instance().Start();
  // The call is still kept in memory although no file could be opened.
  EXPECT_EQ(sdk::CallRecord::Lines().size(), 1u);
}

using ScriptTest = SdkTest;

TEST_F(ScriptTest, ABadScriptFileIsLoggedAndEveryCallAnswersItsDefault) {
  testsupport::LogCapture log;
  struct Case {
    const char* name;
    const char* text;
  };
  // The first text lacks its closing brace and does not parse. The second is valid JSON, but an
  // array where an object of answers is needed.
  const Case cases[] = {{"truncated.json", R"({"ads.rewardedAvailable": [true)"}, {"array.json", "[true]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / c.name) << c.text;
    // A valid script is put in place first. If the failed load left it there, the availability
    // check below would answer true.
    sdk::Script::SetJson(R"({"ads.rewardedAvailable": true})");
    EXPECT_FALSE(sdk::Script::LoadFile(dir_ / c.name));
    EXPECT_TRUE(log.Contains(c.name));
    EXPECT_FALSE(sdk::Ads::Instance().IsRewardedVideoAvailable()) << "the earlier script is dropped";
  }
  EXPECT_FALSE(sdk::Script::LoadFile(dir_ / "absent.json"));
  EXPECT_TRUE(log.Contains("absent.json"));
}

TEST_F(ScriptTest, ConfigureReadsTheScriptAndOpensTheRecordNamedByTheSettings) {
  std::ofstream(dir_ / "script.json") << R"({"attribution.version": "9.9.9"})";
  auto load = engine::LoadSettings(testsupport::SettingsBuilder(dir_.Path())
                                       .Set("sdkScriptPath", (dir_ / "script.json").string())
                                       .Write());
  ASSERT_TRUE(load.settings) << load.error;
  // One call does both jobs: it loads the script, which the version check shows, and opens the
  // record, which the read at the end shows.
  sdk::Configure(*load.settings);
  EXPECT_EQ(sdk::Attribution::Instance().Version(), "9.9.9");
  sdk::Attribution::Instance().Start();
  sdk::CallRecord::Close();
  // The path comes from the loaded settings, since the test sets only the script path.
  EXPECT_NE(ReadFile(load.settings->sdkCallRecordPath).find("\"Start\""), std::string::npos);
}

using PushTest = SdkTest;

TEST_F(PushTest, TokensArriveInOrderIncludingRepeatsAndChangesThenMessages) {
  // The token list repeats its first entry on purpose: a repeat must be delivered again, not
  // merged with the one before.
  Script({{"push.tokens", {"tok-a-1111", "tok-a-1111", "tok-b-2222"}},
          {"push.messages", {{{"from", "sender-1"}, {"messageId", "m-1"}, {"data", {{"k", "v"}}}}}},
          {"push.dependencies", {"UnavailableMissing"}}});
  std::vector<std::string> seen;
  sdk::PushMessaging::Instance().Subscribe(
      [&](const std::string& token) { seen.push_back("token:" + token); },
      [&](const sdk::PushMessage& m) { seen.push_back("message:" + m.from + "/" + m.messageId + "/" + m.data.at("k")); });
  std::vector<sdk::DependencyStatus> statuses;
  // Two checks meet a single scripted status, so the second gets the default, Available.
  for (int i = 0; i < 2; ++i)
    sdk::PushMessaging::Instance().CheckAndFixDependencies([&](sdk::DependencyStatus s) { statuses.push_back(s); });
  // Subscribing only queues the deliveries, so no handler has run before the drain.
  EXPECT_TRUE(seen.empty());
  Drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"token:tok-a-1111", "token:tok-a-1111", "token:tok-b-2222",
                                            "message:sender-1/m-1/v"}));
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(sdk::DependencyStatusName(statuses[0]), "UnavailableMissing");
  EXPECT_EQ(statuses[1], sdk::DependencyStatus::Available);
}

TEST_F(PushTest, WithoutAScriptOneTokenArrives) {
  std::vector<std::string> tokens;
  // A null message handler is accepted here, where the script holds no messages.
  sdk::PushMessaging::Instance().Subscribe([&](const std::string& t) { tokens.push_back(t); }, nullptr);
  Drain();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_FALSE(tokens[0].empty());
}

using AnalyticsTest = SdkTest;

TEST_F(AnalyticsTest, UsageTrackingStopsResumesAndKeepsItsChannel) {
  auto& usage = sdk::UsageAnalytics::Instance();
  EXPECT_EQ(usage.Channel(), "");
  // Resuming before any start must leave tracking off. After StartTracking the same call turns it
  // back on following a stop.
  usage.ResumeTracking();
  EXPECT_FALSE(usage.IsTracking()) << "resuming never starts tracking";
  usage.StartTracking("client-id-1", "android", "v1.0.0", false);
  EXPECT_TRUE(usage.IsTracking());
  usage.StopTracking();
  EXPECT_FALSE(usage.IsTracking());
  usage.ResumeTracking();
  EXPECT_TRUE(usage.IsTracking());
  EXPECT_EQ(usage.Channel(), "android");
  usage.RegisterUser("android1001", sdk::UsageUserType::Registered, sdk::UsageUserSex::Unknown, 0, "player");
  auto calls = Calls("usageAnalytics");
  // Stops the test if nothing was recorded, because back() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  // The enum values are recorded as lower-case words, and the age stays a number.
  EXPECT_EQ(calls.back()["args"],
            (json{{"userId", "android1001"}, {"type", "registered"}, {"sex", "unknown"}, {"age", 0}, {"name", "player"}}));
}

TEST_F(AnalyticsTest, ProductAnalyticsKeepsOneDistinctIdAndRecordsFlags) {
  // The list has one entry, so a second read of the script would find it used up. Getting
  // "distinct-1" twice shows that the id is kept after the first request.
  Script({{"productAnalytics.distinctId", {"distinct-1"}}});
  auto& product = sdk::ProductAnalytics::Instance();
  product.EnableAutoTrack(sdk::kAutoTrackAppStart | sdk::kAutoTrackAppEnd | sdk::kAutoTrackAppInstall, "");
  product.Login("1001", "");
  EXPECT_EQ(product.DistinctId(""), "distinct-1");
  EXPECT_EQ(product.DistinctId(""), "distinct-1");
  auto calls = Calls("productAnalytics");
  // Only EnableAutoTrack and Login are recorded; the two DistinctId requests add no line.
  ASSERT_EQ(calls.size(), 2u);
  // The three options are separate bits that combine to 32 + 2 + 1 = 35.
  EXPECT_EQ(calls[0]["args"]["flags"], 35);
  EXPECT_EQ(calls[1]["args"]["accountId"], "1001");
}

}  // namespace
