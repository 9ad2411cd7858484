// The ad manager: its start-up with the SDK stand-in, every SDK event and the requests that follow,
// the cool-downs, the readiness poll, the hidden-package window after an interstitial, and the daily
// video of the scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PlayerOperations.h"
#include "sdk/AdsSdk.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;

// The body starts with a two-byte length, high byte first, and the text follows. Bytes 00 03 'a'
// 'b' 'c' give "abc".
std::string BodyString(const std::vector<uint8_t>& body) {
  // A body without a full length prefix gets a marker text, so a failed comparison shows it apart
  // from an empty placement.
  if (body.size() < 2) return "<short>";
  size_t n = (size_t{body[0]} << 8) | body[1];
  // The length is capped at the bytes that are there: a prefix of 5 with 3 bytes behind it yields
  // those 3 and does not read past the end.
  return std::string(body.begin() + 2, body.begin() + 2 + std::min(n, body.size() - 2));
}

class AdManager : public testsupport::HallUiWorld {
 protected:
  // The settings are one shared object that tests change in place, so a copy is kept here for
  // TearDown to put back.
  void SetUp() override {
    HallUiWorld::SetUp();
    savedSettings = engine::Settings::Current();
  }
  // The scene goes first, while the server object still exists, then the settings and the platform
  // override are restored. The base class is torn down last, mirroring SetUp.
  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    engine::Settings::Current() = savedSettings;
    engine::Device::SetPlatform(std::nullopt);
    HallUiWorld::TearDown();
  }

  // The component belongs to the scene object it is added to, so the returned pointer is only good
  // until that object is destroyed. Tests destroy it through Object().
  IronManager* MakeManager() {
    auto* ads = engine::SceneObject::Create("IronManager")->Add<IronManager>();
    engine::Runtime::RunFrames(1);  // the start-up
    return ads;
  }
  // The assertions here leave this helper only. A failure is recorded, but the calling test goes
  // on to its next line.
  void Connect() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    auto* lobby = MakeLobby();
    // Listening starts before the connection is made, so the open message cannot slip by before
    // the wait below looks for it in `heard`.
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); })) << "the hall connection opens";
  }
  // The placements of the requests of that command the server received.
  std::vector<std::string> Received(PackCommand command) {
    // The server's list runs from its last ClearReceived, so a test that clears it before an event
    // sees that event's requests alone.
    std::vector<std::string> out;
    for (const auto& frame : server->Received())
      if (frame.command == static_cast<int32_t>(command)) out.push_back(BodyString(frame.body));
    return out;
  }
  // The names come in call order, which lets a test compare the whole sequence and notice an extra
  // or missing call as well as a swapped one.
  std::vector<std::string> AdCalls() {
    std::vector<std::string> out;
    for (const auto& call : SdkCalls("ads")) out.push_back(call["call"].get<std::string>());
    return out;
  }

  engine::Settings savedSettings;
  std::unique_ptr<devserver::HallServer> server;
};

// The start-up runs once for each platform in the same process. The call sequence must be the same
// both times and only the chosen key may differ.
TEST_F(AdManager, StartsTheSdkInOrderWithThePlatformsKeyMasked) {
  engine::Settings::Current().adAppKeyAndroid = "1a2b3c4d";
  engine::Settings::Current().adAppKeyIos = "9f8e7d6c";
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.advertiserId": "adv-5566-7788"})"));
  for (const char* platform : {"android", "ios"}) {
    SCOPED_TRACE(platform);
    sdk::CallRecord::Clear();
    engine::Device::SetPlatform(std::string(platform));
    // The manager keeps state in static members, so it is reset before each round. Otherwise the
    // second round would begin with what the first one left.
    IronManager::ResetForTests();
    auto* ads = MakeManager();
    ASSERT_EQ(IronManager::instanse.Get(), ads);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"SetConsent", "SetClientSideCallbacks", "ShouldTrackNetworkState",
                                                   "AdvertiserId", "Init", "LoadInterstitial"}));
    auto calls = SdkCalls("ads");
    EXPECT_EQ(calls[0]["args"]["consent"], false);
    EXPECT_EQ(calls[1]["args"]["on"], true);
    EXPECT_EQ(calls[2]["args"]["on"], true);
    // The expected mask is made from an unrelated text, "x". It can equal the recorded value only
    // if the mask does not depend on the key behind it.
    EXPECT_EQ(calls[4]["args"]["appKey"], sdk::Masked("x"));
    EXPECT_EQ(calls[4]["args"]["adUnits"], (nlohmann::json{"rewardedvideo", "interstitial"}));
    // The manager itself holds the key in full; the masking applies to what is recorded.
    EXPECT_EQ(IronManager::appKey, std::string(platform) == "ios" ? "9f8e7d6c" : "1a2b3c4d");
    // The first manager must be gone before the next round, because a new one does not register
    // while another is live. The frame lets the destruction finish.
    engine::Destroy(&ads->Object());
    engine::Runtime::RunFrames(1);
  }
  for (const auto& line : sdk::CallRecord::Lines()) {
    EXPECT_EQ(line.find("1a2b3c4d"), std::string::npos) << line;
    EXPECT_EQ(line.find("adv-5566-7788"), std::string::npos) << line;
  }
  EXPECT_TRUE(log.Contains("corvane-script: MyAppStart Start called"));
  EXPECT_TRUE(log.Contains("corvane-script: advertiser id: "));
  // The log does have the advertiser id line, as checked just above, but the value itself must not
  // appear in it.
  EXPECT_FALSE(log.Contains("adv-5566-7788"));
  EXPECT_FALSE(log.Contains("1a2b3c4d"));
  EXPECT_FALSE(log.Contains("9f8e7d6c"));
}

// One SDK event and its expected effects: `emit` raises it, `line` is the log text after the
// "corvane-script: " prefix, and `placement` is the body of the request. SC_Heart in `request`
// marks an event that sends nothing.
struct EventCase {
  const char* name;
  std::function<void(sdk::AdEvents&)> emit;
  const char* line;
  PackCommand request;  // CS_Heart: none
  const char* placement;
};

// The acting events are a video opened, a video rewarded, an interstitial shown and an
// interstitial closed. The other 24 are expected to do no more than log, as far as these three
// commands go.
TEST_F(AdManager, EveryEventLogsAndTheFourThatActSendTheirRequests) {
  Connect();
  MakeManager();
  // The opened, shown and closed events carry no placement, so their requests take it from these
  // two static members, which a show normally fills.
  IronManager::RewardVideoPlaceId = "Reward_main";
  IronManager::InterstitialAdPlaceId = "Interstitial_return_main";
  // At level 1 the closed interstitial does not queue the hidden package, so this test needs no
  // window canvas.
  Player::level = 1;  // no hidden package
  sdk::AdError error{509, "No ads"};
  // This placement differs from RewardVideoPlaceId on purpose: the rewarded event must send the
  // name the SDK reports, "Reward_room", and not the stored "Reward_main".
  sdk::AdPlacement reward{"Reward_room", "Ticket", 3};
  const std::string none = "none";
  const std::vector<EventCase> cases = {
      {"opened", [](auto& e) { e.rewardedVideoOpened(); }, "I got RewardedVideoAdOpenedEvent",
       PackCommand::CS_ShowAdAndReduceTimes, "Reward_main"},
      {"rewarded", [&](auto& e) { e.rewardedVideoRewarded(reward); },
       "I got RewardedVideoAdRewardedEvent, amount = 3 name = Ticket", PackCommand::CS_VideoRewardWillGetInfo,
       "Reward_room"},
      {"closed", [](auto& e) { e.rewardedVideoClosed(); }, "I got RewardedVideoAdClosedEvent", PackCommand::SC_Heart, ""},
      {"started", [](auto& e) { e.rewardedVideoStarted(); }, "I got RewardedVideoAdStartedEvent", PackCommand::SC_Heart, ""},
      {"ended", [](auto& e) { e.rewardedVideoEnded(); }, "I got RewardedVideoAdEndedEvent", PackCommand::SC_Heart, ""},
      {"availability", [](auto& e) { e.rewardedVideoAvailabilityChanged(true); },
       "I got RewardedVideoAvailabilityChangedEvent, value = true", PackCommand::SC_Heart, ""},
      {"show failed", [&](auto& e) { e.rewardedVideoShowFailed(error); },
       "I got RewardedVideoAdShowFailedEvent, code :  509, description : No ads", PackCommand::SC_Heart, ""},
      {"clicked", [&](auto& e) { e.rewardedVideoClicked(reward); }, "I got RewardedVideoAdClickedEvent, name = Ticket",
       PackCommand::SC_Heart, ""},
      {"do opened", [](auto& e) { e.rewardedVideoOpenedDemandOnly("0"); },
       "I got RewardedVideoAdOpenedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"do closed", [](auto& e) { e.rewardedVideoClosedDemandOnly("0"); },
       "I got RewardedVideoAdClosedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"do loaded", [](auto& e) { e.rewardedVideoLoadedDemandOnly("0"); },
       "I got RewardedVideoAdLoadedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"do rewarded", [](auto& e) { e.rewardedVideoRewardedDemandOnly("0"); },
       "I got RewardedVideoAdRewardedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"do clicked", [](auto& e) { e.rewardedVideoClickedDemandOnly("0"); },
       "I got RewardedVideoAdClickedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"do show failed", [&](auto& e) { e.rewardedVideoShowFailedDemandOnly("0", error); },
       "I got RewardedVideoAdShowFailedDemandOnlyEvent for instance id: 0, code :  509", PackCommand::SC_Heart, ""},
      {"do load failed", [&](auto& e) { e.rewardedVideoLoadFailedDemandOnly("0", error); },
       "I got RewardedVideoAdLoadFailedDemandOnlyEvent for instance id: 0, code :  509", PackCommand::SC_Heart, ""},
      {"i ready", [](auto& e) { e.interstitialReady(); }, "I got InterstitialAdReadyEvent", PackCommand::SC_Heart, ""},
      {"i load failed", [&](auto& e) { e.interstitialLoadFailed(error); },
       "I got InterstitialAdLoadFailedEvent, code :  509, description : No ads", PackCommand::SC_Heart, ""},
      {"i shown", [](auto& e) { e.interstitialShowSucceeded(); }, "I got InterstitialAdShowSucceededEvent",
       PackCommand::CS_ShowAdAndReduceTimes, "Interstitial_return_main"},
      {"i show failed", [&](auto& e) { e.interstitialShowFailed(error); },
       "I got InterstitialAdShowFailedEvent, code :  509", PackCommand::SC_Heart, ""},
      {"i clicked", [](auto& e) { e.interstitialClicked(); }, "I got InterstitialAdClickedEvent", PackCommand::SC_Heart, ""},
      {"i opened", [](auto& e) { e.interstitialOpened(); }, "I got InterstitialAdOpenedEvent", PackCommand::SC_Heart, ""},
      {"i closed", [](auto& e) { e.interstitialClosed(); }, "I got InterstitialAdClosedEvent",
       PackCommand::CS_GetVideoReward, "Interstitial_return_main"},
      {"ido ready", [](auto& e) { e.interstitialReadyDemandOnly("0"); },
       "I got InterstitialAdReadyDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"ido clicked", [](auto& e) { e.interstitialClickedDemandOnly("0"); },
       "I got InterstitialAdClickedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"ido opened", [](auto& e) { e.interstitialOpenedDemandOnly("0"); },
       "I got InterstitialAdOpenedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"ido closed", [](auto& e) { e.interstitialClosedDemandOnly("0"); },
       "I got InterstitialAdClosedDemandOnlyEvent for instance id: 0", PackCommand::SC_Heart, ""},
      {"ido load failed", [&](auto& e) { e.interstitialLoadFailedDemandOnly("0", error); },
       "I got InterstitialAdLoadFailedDemandOnlyEvent for instance id: 0, code :  509", PackCommand::SC_Heart, ""},
      {"ido show failed", [&](auto& e) { e.interstitialShowFailedDemandOnly("0", error); },
       "I got InterstitialAdShowFailedDemandOnlyEvent for instance id: 0, code :  509", PackCommand::SC_Heart, ""},
  };
  // Guards the table against a row lost in an edit; a missing event would otherwise go unnoticed.
  ASSERT_EQ(cases.size(), 28u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are emptied for each row, because two rows send the same command and an old
    // frame would satisfy the wait of the later one.
    server->ClearReceived();
    sdk::CallRecord::Clear();
    // The event is raised straight on the SDK's event object, so no ad has to be loaded or shown
    // first.
    c.emit(sdk::Ads::Instance().Events());
    EXPECT_TRUE(log.Contains(std::string("corvane-script: ") + c.line));
    if (c.request != PackCommand::SC_Heart) {
      // The request travels over a real connection, so the test waits up to three seconds for it
      // to arrive before reading the body.
      ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(c.request), 1, 3s));
      EXPECT_EQ(Received(c.request), std::vector<std::string>{c.placement});
    }
    for (auto command : {PackCommand::CS_ShowAdAndReduceTimes, PackCommand::CS_VideoRewardWillGetInfo,
                         PackCommand::CS_GetVideoReward}) {
      if (command != c.request) {
        EXPECT_TRUE(Received(command).empty()) << static_cast<int>(command);
      }
    }
  }
  // The rewarded event set this early in the table, and none of the events after it changed it.
  EXPECT_EQ(Player::CurrentUseRewardPlaceId, "Reward_room");
  // The interstitial shown asks for the next one.
  sdk::CallRecord::Clear();
  // Raised once more with an empty call record, so the comparison proves a single load and no
  // other ad call.
  sdk::Ads::Instance().Events().interstitialShowSucceeded();
  EXPECT_EQ(AdCalls(), std::vector<std::string>{"LoadInterstitial"});
  (void)none;
}

// The SDK's event object outlives the manager. Handlers left on it would run against a destroyed
// object, so the manager has to take them off when it goes.
TEST_F(AdManager, AnEventAfterTheManagerIsGoneDoesNothing) {
  auto* ads = MakeManager();
  engine::Destroy(&ads->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(IronManager::instanse);
  // Drops the lines of the start-up, so that the check below sees just what the late event writes.
  log.Clear();
  sdk::Ads::Instance().Events().rewardedVideoRewarded(sdk::AdPlacement{"Reward_main", "Ticket", 1});
  EXPECT_FALSE(log.Contains("corvane-script: I got"));
  EXPECT_EQ(Player::CurrentUseRewardPlaceId, "");
  // The scripts reach the manager through this handler. It must be empty once the manager is gone,
  // or the next ShowAds would call into a dead object.
  EXPECT_FALSE(PlayerOperations::ShowAdsHandler);
}

// An empty placement name is logged and CurrentUseRewardPlaceId keeps its value, so there is no
// placement to claim a reward for.
TEST_F(AdManager, ARewardWithoutAPlacementIsNotClaimed) {
  MakeManager();
  sdk::Ads::Instance().Events().rewardedVideoRewarded(sdk::AdPlacement{"", "Ticket", 1});
  EXPECT_TRUE(log.Contains("a reward without a placement name is not claimed"));
  EXPECT_EQ(Player::CurrentUseRewardPlaceId, "");
}

// Two kinds of timer are checked: the entries per placement, which stop at the first value at or
// below 0, and the manager's own count-down, which ends at exactly 0.
TEST_F(AdManager, CoolDownsRunOnFrameTimeAndStopJustBelowZero) {
  auto* ads = MakeManager();
  // The manager's count-down begins at about 10 seconds; the single start-up frame has taken less
  // than 0.1 off it.
  EXPECT_GT(ads->countDownTime, 9.9f);
  // Asking about an unknown placement allows the show and also adds an entry of -1 for it, so the
  // question changes the dictionary.
  EXPECT_TRUE(ads->CheckCountDownTimeAllowShow("Reward_new"));
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_new"], -1);
  engine::Runtime::RunFor(1);
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_new"], -1) << "entries at or below 0 stay";

  ads->ResetCountDownTime("Reward_main", 30);
  EXPECT_FALSE(ads->CheckCountDownTimeAllowShow("Reward_main"));
  // 30 - 29.9 leaves about 0.1 seconds, so the placement is still refused. The next 0.2 seconds
  // carry it past zero.
  engine::Runtime::RunFor(29.9);
  EXPECT_FALSE(ads->CheckCountDownTimeAllowShow("Reward_main"));
  engine::Runtime::RunFor(0.2);
  EXPECT_TRUE(ads->CheckCountDownTimeAllowShow("Reward_main"));
  const float ended = IronManager::countDownTimeDic["Reward_main"];
  EXPECT_LE(ended, 0);
  // The value stays where the frame that crossed zero left it. Had it run for the whole 0.2
  // seconds, it would be near -0.1.
  EXPECT_GT(ended, -0.1f);
  engine::Runtime::RunFor(1);
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_main"], ended);

  // A cool-down of 0 counts as over at once, with no frame needed in between.
  ads->ResetCountDownTime("Reward_room", 0);
  EXPECT_TRUE(ads->CheckCountDownTimeAllowShow("Reward_room"));

  // The manager's own count-down has run down to 0 and stays there.
  EXPECT_EQ(ads->countDownTime, 0);
}

// The cached flag IsRewardReady changes in two ways: by the poll every ten seconds, or at once
// when CheckIsRewardVideoReady is called.
TEST_F(AdManager, ReadinessWaitsForThePollEveryTenSecondsUnlessAskedFor) {
  // The script answers true from the start, so a flag that is still false at 9.8 seconds shows
  // that the manager has not asked yet.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.rewardedAvailable": true})"));
  auto* ads = MakeManager();
  engine::Runtime::RunFor(9.8);
  EXPECT_FALSE(IronManager::IsRewardReady);
  // 9.8 + 0.3 = 10.1 seconds, just past the first poll.
  engine::Runtime::RunFor(0.3);
  EXPECT_TRUE(IronManager::IsRewardReady);

  IronManager::IsRewardReady = false;
  // A list is used up answer by answer. This one holds a single true, which the direct check below
  // takes.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.rewardedAvailable": [true]})"));
  EXPECT_TRUE(ads->CheckIsRewardVideoReady());
  EXPECT_TRUE(IronManager::IsRewardReady);
  // 10.1 seconds is longer than one poll interval, so a poll falls within it wherever the timer
  // stood.
  engine::Runtime::RunFor(10.1);
  EXPECT_FALSE(IronManager::IsRewardReady) << "the next poll answers the stand-in's default";
}

// One closed interstitial: `percent` is the chance set for the package, `draw` the random number
// from 0 to 99 that it is held against, and `queued` whether the window must appear.
struct PackageCase {
  const char* name;
  int percent;
  int draw;
  int level;
  bool guideShowing;
  bool popUpShowing;
  bool queued;
};

// A seed whose first draw of 0..99 is the value.
uint64_t SeedFor(int draw) {
  // The search itself uses up the generator's first draw, so a caller has to set the returned seed
  // again before the code under test draws.
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    engine::Random::SetSeed(seed);
    if (engine::Random::Range(0, 100) == draw) return seed;
  }
  // Reached only when none of the 99999 seeds fits. The failure is recorded here, and the 0
  // returned is merely a value to go on with.
  ADD_FAILURE() << "no seed draws " << draw;
  return 0;
}

// The package needs a draw at or below the percent, a level above 1, no guide on screen and no
// pop-up on screen. The request to the server goes out whether or not the package does.
TEST_F(AdManager, TheHiddenPackageFollowsAClosedInterstitialWhenEveryConditionHolds) {
  Connect();
  auto* mid = MakeMidCanvas();
  auto* guideCanvas = MakeCanvas("GuideCanvas");
  auto* guide = guideCanvas->Add<GuideCanvasControl>();
  guide->blackBg = MakeRect("blackBg", guideCanvas, {0, 0}, {10, 10});
  guide->blackBg->SetActive(false);
  // The bundle is written to the path that the queued window names as its localPath, so the window
  // can really be loaded and shown.
  testsupport::BundleBuilder("adv")
      .AddTemplate("Adv_1", nlohmann::json{{"name", "Adv_1"}})
      .WriteTo(persistent / "UI/Adv/adv.respak");
  MakeManager();
  IronManager::InterstitialAdPlaceId = "Interstitial_return_main";

  // The comparison includes equality: percent 0 still lets draw 0 through but not draw 1, and 98
  // refuses 99. Only a percent below zero shuts out all draws.
  const PackageCase cases[] = {
      {"AllHold", 50, 20, 5, false, false, true},
      {"PercentZeroDrawZero", 0, 0, 5, false, false, true},
      {"PercentZeroDrawOne", 0, 1, 5, false, false, false},
      {"PercentHundredDrawNinetyNine", 100, 99, 5, false, false, true},
      {"DrawAtThePercent", 99, 99, 5, false, false, true},
      {"DrawAboveThePercent", 98, 99, 5, false, false, false},
      {"PercentBelowZero", -1, 0, 5, false, false, false},
      {"LevelOne", 100, 0, 1, false, false, false},
      {"GuideShowing", 100, 0, 5, true, false, false},
      {"PopUpShowing", 100, 0, 5, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The window and queue entry of the previous row are cleared first. A window left over would
    // make the checks on the screen and on the queue size wrong.
    mid->Stop();
    mid->DestroyAllAndHidden();
    engine::Runtime::RunFrames(1);
    server->ClearReceived();
    Player::InterstitialAdPercentOfHiddenPackage = c.percent;
    Player::level = c.level;
    guide->blackBg->SetActive(c.guideShowing);
    // An active background of the middle canvas is what counts as a pop-up on screen.
    mid->blackBg->SetActive(c.popUpShowing);
    // SeedFor runs first and leaves the generator advanced; setting the seed again makes the
    // event's first draw equal c.draw.
    engine::Random::SetSeed(SeedFor(c.draw));
    sdk::Ads::Instance().Events().interstitialClosed();
    EXPECT_EQ(WindowsOnScreen(*mid) == "Adv_1", c.queued) << WindowsOnScreen(*mid);
    // The entry stays in the queue while its window is on screen, so a shown package means one
    // entry and not zero.
    EXPECT_EQ(mid->pushPrefabArr.size(), c.queued ? 1u : 0u);
    if (c.queued) {
      EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "UI/Adv/adv.respak");
      EXPECT_EQ(mid->pushPrefabArr[0]->type, 3);
    }
    ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetVideoReward), 1, 3s))
        << "271 follows every closed interstitial";
    EXPECT_EQ(Received(PackCommand::CS_GetVideoReward), std::vector<std::string>{"Interstitial_return_main"});
  }
}

// ShowAds takes the path of the scripts, through the handler the manager installs at start-up, and
// ends in a show for "Reward_daily".
TEST_F(AdManager, TheScriptsDailyVideoReachesTheManager) {
  MakeManager();
  Player::RewardVideo_Ad1_interval1 = 45;
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.rewardedAvailable": [true, false]})"));
  PlayerOperations::ShowAds();
  EXPECT_EQ(IronManager::RewardVideoPlaceId, "Reward_daily");
  // No frame has run since the call, so the full interval of 45 is still there.
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_daily"], 45);
  int shows = 0;
  for (const auto& call : SdkCalls("ads"))
    if (call["call"] == "ShowRewardedVideo") {
      ++shows;
      EXPECT_EQ(call["args"]["placement"], "Reward_daily");
    }
  EXPECT_EQ(shows, 1);

  // No video: the cool-down is set all the same.
  IronManager::countDownTimeDic.clear();
  // The dictionary was emptied just before, so the 45 found afterwards can only come from this
  // second call, which has no video to show.
  PlayerOperations::ShowAds();
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_daily"], 45);
}

// Each show asks the SDK for readiness first and is passed on only if the answer is yes.
TEST_F(AdManager, InterstitialsAndDemandOnlyAdsGoThroughTheSdk) {
  auto* ads = MakeManager();
  sdk::CallRecord::Clear();
  ads->showInterstitialAd("Interstitial_return_main");  // none ready: only logs
  // The placement is stored when an interstitial is really shown, so a refused show leaves it
  // empty.
  EXPECT_EQ(IronManager::InterstitialAdPlaceId, "");
  EXPECT_TRUE(log.Contains("corvane-script: ShowInterstitialButtonClicked"));
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.interstitialLoad": ["ready"]})"));
  // With none ready, the check asks for a load itself. The script answers that load with "ready",
  // so the check returns true.
  EXPECT_TRUE(ads->checkIsInterstitialReady());
  ads->showInterstitialAd("Interstitial_return_main");
  EXPECT_EQ(IronManager::InterstitialAdPlaceId, "Interstitial_return_main");
  EXPECT_EQ(AdCalls(), (std::vector<std::string>{"IsInterstitialReady", "IsInterstitialReady", "LoadInterstitial",
                                                 "IsInterstitialReady", "IsInterstitialReady", "ShowInterstitial"}));

  sdk::CallRecord::Clear();
  ads->ShowDemandOnlyRewardedVideo();  // not loaded: only logs
  // Each list answers one load, one for the demand-only video and one for the demand-only
  // interstitial.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.demandOnlyRewardedLoad": ["loaded"], "ads.demandOnlyInterstitialLoad": ["ready"]})"));
  ads->LoadDemandOnlyRewardedVideo();
  ads->ShowDemandOnlyRewardedVideo();
  ads->LoadDemandOnlyInterstitial();
  ads->ShowDemandOnlyInterstitial();
  EXPECT_EQ(AdCalls(), (std::vector<std::string>{"IsDemandOnlyRewardedVideoAvailable", "LoadDemandOnlyRewardedVideo",
                                                 "IsDemandOnlyRewardedVideoAvailable", "ShowDemandOnlyRewardedVideo",
                                                 "LoadDemandOnlyInterstitial", "IsDemandOnlyInterstitialReady",
                                                 "ShowDemandOnlyInterstitial"}));
  EXPECT_TRUE(log.Contains("is not available"));

  // The pause reaches the manager with the next frame, which logs it and hands it on to the SDK.
  engine::Runtime::SetPaused(true);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(log.Contains("corvane-script: OnApplicationPause true"));
  auto calls = AdCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "OnApplicationPause"), calls.end());
  engine::Runtime::SetPaused(false);
  engine::Runtime::RunFrames(1);
}

// Registration belongs to the first manager while it lives. A second one starts without touching
// the SDK or the static pointer.
TEST_F(AdManager, OnlyTheFirstLiveManagerRegistersAndStarts) {
  auto* first = MakeManager();
  sdk::CallRecord::Clear();
  auto* second = MakeManager();
  EXPECT_EQ(IronManager::instanse.Get(), first);
  EXPECT_TRUE(AdCalls().empty()) << "the SDK starts once";
  engine::Destroy(&first->Object());
  engine::Runtime::RunFrames(1);
  // The pointer is empty although the second manager is still alive: it does not step in later.
  // The third registers because the place is free at its start-up.
  EXPECT_FALSE(IronManager::instanse);
  auto* third = MakeManager();
  EXPECT_EQ(IronManager::instanse.Get(), third);
  (void)second;
}

}  // namespace
