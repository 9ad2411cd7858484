// The root object's start steps: the server address table, the analytics SDKs by platform, the removal
// of cached notice pictures and the first-run funnel events half a second later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/TableRegistry.h"
#include "core/CoreFixture.h"
#include "core/GameUpdate.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"
#include "network/PrefsKeys.h"
#include "sdk/SdkScript.h"

namespace {

namespace fs = std::filesystem;
using bingo::GameManager;
using engine::SceneObject;

// A row needs nine fields in this order. The cases vary the Id, the base address and the hall's
// host and port; the last five fields are fillers that no check reads.
constexpr const char* kHeader = "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl\r\n";

class RootStartSteps : public testsupport::CoreWorld {
 protected:
  // Tables left over from another test must not answer here. The one IPv4 host address keeps the
  // "1LocalIPV6" event out of the tests that do not set addresses themselves.
  void SetUp() override {
    CoreWorld::SetUp();
    bingo::TableRegistry::ResetAll();
    engine::Device::SetHostAddresses(std::vector<std::string>{"192.168.1.20"});
  }
  // The tests change the platform, the application identifier and the host addresses. These are
  // static, so they are reset along with the tables.
  void TearDown() override {
    bingo::TableRegistry::ResetAll();
    engine::Device::ResetForTests();
    CoreWorld::TearDown();
  }

  // A fresh root object of four channels that starts in the next frame.
  void FreshRoot() {
    // The frame between the two removes the old root object. Otherwise the new GameManager would
    // count as a second one and destroy itself.
    engine::Destroy(root);
    engine::Runtime::RunFrames(1);
    root = SceneObject::Create("GameManager");
    for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
    gm = root->Add<GameManager>();
  }

  // Creates missing folders such as "config" first. Binary mode keeps the line ends exactly as the
  // test writes them on every platform.
  void WriteFile(const std::string& relative, const std::string& text) {
    fs::path file = persistent / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // The funnel events sent so far, in order.
  static std::vector<std::string> FunnelEvents() {
    // The attribution record also holds calls such as Init and Start, so only TrackEvent entries
    // are taken, in the order they were made.
    std::vector<std::string> names;
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent") names.push_back(call["args"]["name"]);
    return names;
  }
};

TEST_F(RootStartSteps, ServerAddressTableCasesLeaveTheLaterStepsRunning) {
  const std::string settingsBase = engine::Settings::Current().HostUrl;
  struct Case {
    const char* name;
    // An absent file is a case of its own, different from a file with no usable row.
    std::optional<std::string> table;  // nothing: no file
    std::string hostUrl, host;
    int32_t port;
    std::string logged;  // a line the case must log; empty: none of the table lines
  };
  // The row is found by its Id, not by its place, and its fields are applied one by one. Port
  // 70000 is above 65535, so the port stays 47001 while the row's two addresses are used; empty
  // addresses likewise keep the old ones while port 7001 is taken. A malformed row is different:
  // it rejects the whole table, including the good row with Id 1.
  const std::vector<Case> cases = {
      {"absent", std::nullopt, settingsBase, "127.0.0.1", 47001, ""},
      {"row with Id 1", std::string(kHeader) + "2,http://b/bingo,10.0.0.2,7002,g,1,s,2,i\r\n"
                                                    "1,http://a/bingo,10.0.0.1,7001,g,1,s,2,i\r\n",
       "http://a/bingo", "10.0.0.1", 7001, ""},
      {"rows without Id 1", std::string(kHeader) + "2,http://b/bingo,10.0.0.2,7002,g,1,s,2,i\r\n", settingsBase,
       "127.0.0.1", 47001, ""},
      {"unusable port", std::string(kHeader) + "1,http://a/bingo,10.0.0.1,70000,g,1,s,2,i\r\n", "http://a/bingo",
       "10.0.0.1", 47001, "HallPort 70000 is not a port"},
      {"empty host and base", std::string(kHeader) + "1,,,7001,g,1,s,2,i\r\n", settingsBase, "127.0.0.1", 7001,
       "empty GameManagerHostUrl"},
      {"malformed row", std::string(kHeader) + "1,http://a/bingo,10.0.0.1,7001,g,1,s,2,i\r\nx,http://c,h,p,g,1,s,2,i\r\n",
       settingsBase, "127.0.0.1", 47001, "Mod_Ip.csv not applied"},
  };
  auto* lobby = MakeLobby();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bingo::TableRegistry::ResetAll();
    // The base address is static and the lobby serves all cases, so both go back to known values.
    // Otherwise a case that must change nothing would show the address of the case before it.
    bingo::GameManagerStatics::HostUrl = settingsBase;
    lobby->host = "127.0.0.1";
    lobby->port = 47001;
    sdk::ResetForTests();
    fs::remove(persistent / "config" / "Mod_Ip.csv");
    if (c.table) WriteFile("config/Mod_Ip.csv", *c.table);
    FreshRoot();
    // Cleared after the old root object has gone, so only lines from the new one's start are
    // counted.
    log.Clear();
    engine::Runtime::RunFrames(1);

    EXPECT_EQ(GameManager::HostUrl, c.hostUrl);
    EXPECT_EQ(lobby->host, c.host);
    EXPECT_EQ(lobby->port, c.port);
    if (c.logged.empty()) {
      // A missing file, and a table without Id 1, are both normal and leave no line about the
      // table.
      EXPECT_EQ(Logged("Mod_Ip.csv"), 0);
    } else {
      EXPECT_EQ(Logged(c.logged), 1);
    }
    // The event comes half a second after the start, so the list is still empty here. Its arrival
    // later proves that a bad table did not stop the start.
    EXPECT_TRUE(FunnelEvents().empty());
    engine::Runtime::RunFor(0.5);
    EXPECT_EQ(FunnelEvents(), std::vector<std::string>{"1SecondSceneEnter"}) << "the start went on to its last steps";
  }
}

// No lobby is made in this test. The base address needs none and is applied anyway; only the
// hall's host and port have nowhere to go.
TEST_F(RootStartSteps, WithoutTheHallConnectionTheAddressWaitsAndOneWarningSaysWhy) {
  WriteFile("config/Mod_Ip.csv", std::string(kHeader) + "1,http://a/bingo,10.0.0.1,7001,g,1,s,2,i\r\n");
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(GameManager::HostUrl, "http://a/bingo");
  EXPECT_EQ(Logged("no hall connection when the root object starts"), 1);
}

TEST_F(RootStartSteps, PhonePlatformsStartTrackingAndAttributionTheDesktopNeither) {
  const engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().usageAnalyticsClientId = "usage-client-7";
  engine::Settings::Current().attributionDevKey = "dev-key-9";
  engine::Device::SetApplicationIdentifier("com.example.bingo");
  // There is no version.txt here, so the tracked version is the application's own with a "v" in
  // front.
  const std::string version = "v" + bingo::GameUpdate::ApplicationVersionName();
  struct Case {
    const char* platform;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{"android", {"usageAnalytics.StartTracking", "attribution.Init", "attribution.Start"}},
                        Case{"ios", {"usageAnalytics.StartTracking", "attribution.Init", "attribution.Start"}},
                        Case{"win", {}}}) {
    SCOPED_TRACE(c.platform);
    engine::Device::SetPlatform(std::string(c.platform));
    sdk::ResetForTests();
    // The SDKs are started by the root object's start, so each platform needs a new root object
    // made after the platform is set.
    FreshRoot();
    engine::Runtime::RunFrames(1);
    std::vector<std::string> calls;
    for (const std::string& line : sdk::CallRecord::Lines()) {
      auto call = nlohmann::json::parse(line);
      // The record covers all SDKs. Others are skipped, so the comparison below concerns only
      // these two and the order of their calls.
      if (call["sdk"] != "usageAnalytics" && call["sdk"] != "attribution") continue;
      calls.push_back(call["sdk"].get<std::string>() + "." + call["call"].get<std::string>());
      if (call["call"] == "StartTracking") {
        EXPECT_EQ(call["args"]["clientId"], "***") << "a client id was given, masked in the record";
        EXPECT_EQ(call["args"]["channel"], "android");
        EXPECT_EQ(call["args"]["version"], version);
        EXPECT_EQ(call["args"]["requestPermissions"], false);
      }
      if (call["call"] == "Init") {
        EXPECT_EQ(call["args"]["applicationId"], "com.example.bingo");
      }
    }
    EXPECT_EQ(calls, c.calls);
  }
  engine::Settings::Current() = saved;
}

TEST_F(RootStartSteps, TheLocalResourceVersionNamesTheTrackedVersion) {
  // Only the first line counts, and its line end is dropped, so the tracked version becomes
  // "v1.4.2".
  WriteFile("version.txt", "1.4.2\r\nnext\n");
  EXPECT_EQ(bingo::GameUpdate::GetLocalVersionStr(), "1.4.2");
  engine::Runtime::RunFrames(1);
  bool seen = false;
  for (const auto& call : SdkCalls("usageAnalytics"))
    if (call["call"] == "StartTracking") seen = call["args"]["version"] == "v1.4.2";
  EXPECT_TRUE(seen);

  // "0.0.0", an empty file and an empty first line all count as having no version, even with
  // "1.2.3" on the second line. The application's version is used instead.
  for (const char* text : {"0.0.0\n", "", "\n1.2.3"}) {
    WriteFile("version.txt", text);
    EXPECT_EQ(bingo::GameUpdate::GetLocalVersionStr(), bingo::GameUpdate::ApplicationVersionName()) << text;
  }
  fs::remove(persistent / "version.txt");
  EXPECT_EQ(bingo::GameUpdate::GetLocalVersionStr(), bingo::GameUpdate::ApplicationVersionName());
  // The two readers treat a missing file differently: this one reports nothing, while
  // GetLocalVersionStr falls back to the application's version.
  EXPECT_EQ(bingo::GameUpdate::GetVersionInfo((persistent / "version.txt").string()), std::nullopt);
}

TEST_F(RootStartSteps, CachedNoticePicturesGoUpToTheFirstGap) {
  // The start removes 1 and 2 and stops because number 3 is missing, so a004.jpg stays although it
  // exists.
  for (const char* name : {"a001.jpg", "a002.jpg", "a004.jpg", "a0010.jpg"}) WriteFile(name, "jpeg");
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(fs::exists(persistent / "a001.jpg"));
  EXPECT_FALSE(fs::exists(persistent / "a002.jpg"));
  EXPECT_TRUE(fs::exists(persistent / "a004.jpg"));
  EXPECT_TRUE(fs::exists(persistent / "a0010.jpg"));

  // The argument is the number to begin with. This run removes a004.jpg and stops at the missing
  // 5, so it does not reach a0010.jpg either.
  gm->DeleteLocalNextVersionImage(4);
  EXPECT_FALSE(fs::exists(persistent / "a004.jpg"));
  EXPECT_TRUE(fs::exists(persistent / "a0010.jpg"));
}

TEST_F(RootStartSteps, StartPointEventsByFirstRunAndHostAddresses) {
  struct Case {
    const char* name;
    std::optional<int> hasGetForTab;
    std::vector<std::string> addresses;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"first run, v4 and v6", std::nullopt, {"fe80::1", "10.1.2.3"}, {"1SecondSceneEnter"}},
      {"first run, v6 only", std::nullopt, {"fe80::1", "2001:db8::7"}, {"1SecondSceneEnter", "1LocalIPV6"}},
      {"first run, failed lookup", std::nullopt, {}, {"1SecondSceneEnter"}},
      {"first run, a v4-like v6 text", std::nullopt, {"::ffff:10.1.2.3"}, {"1SecondSceneEnter", "1LocalIPV6"}},
      {"logged in before, v6 only", 1, {"fe80::1"}, {}},
      {"logged in before, v4", 1, {"10.1.2.3"}, {}},
      {"other value, v6 only", 2, {"fe80::1"}, {"1SecondSceneEnter", "1LocalIPV6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk::ResetForTests();
    // A missing key is a case of its own, so the key is deleted first and written only when the
    // case has a value.
    engine::Prefs::DeleteKey(bingo::PrefsKeys::kHasGetForTab);
    if (c.hasGetForTab) engine::Prefs::SetInt(bingo::PrefsKeys::kHasGetForTab, *c.hasGetForTab);
    engine::Device::SetHostAddresses(c.addresses);
    FreshRoot();
    // The start happens in this frame, and the half second counts from it. The checks at about
    // 0.45 s and 0.55 s lie on either side.
    engine::Runtime::RunFrames(1);
    engine::Runtime::RunFor(0.45);
    EXPECT_TRUE(FunnelEvents().empty()) << "nothing before half a second";
    engine::Runtime::RunFor(0.1);
    EXPECT_EQ(FunnelEvents(), c.events);
  }
}

TEST_F(RootStartSteps, PauseAndQuitReachTrackingOnAPhoneAndTheAdsAlways) {
  for (const char* platform : {"android", "win"}) {
    SCOPED_TRACE(platform);
    engine::Device::SetPlatform(std::string(platform));
    FreshRoot();
    engine::Runtime::RunFrames(1);
    // Cleared after the start, so its own SDK calls do not appear in the lists below.
    sdk::ResetForTests();
    gm->OnPause(true);
    gm->OnPause(false);
    gm->OnQuit();
    std::vector<std::string> calls;
    for (const std::string& line : sdk::CallRecord::Lines()) {
      auto call = nlohmann::json::parse(line);
      std::string text = call["sdk"].get<std::string>() + "." + call["call"].get<std::string>();
      // The flag is added to the text so that pausing and resuming the ads can be told apart.
      if (call["call"] == "OnApplicationPause") text += call["args"]["paused"] == true ? "(true)" : "(false)";
      calls.push_back(text);
    }
    // The order is part of the check: on a phone, tracking stops or resumes before the ads are
    // told. Quitting stops tracking once more and sends the ads nothing, so the desktop list ends
    // with the resume.
    if (std::string(platform) == "android")
      EXPECT_EQ(calls, (std::vector<std::string>{"usageAnalytics.StopTracking", "ads.OnApplicationPause(true)",
                                                 "usageAnalytics.ResumeTracking", "ads.OnApplicationPause(false)",
                                                 "usageAnalytics.StopTracking"}));
    else
      EXPECT_EQ(calls, (std::vector<std::string>{"ads.OnApplicationPause(true)", "ads.OnApplicationPause(false)"}));
  }
}

}  // namespace
