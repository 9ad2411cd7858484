/*
 * Plays scripted ad outcomes through the shared sdk::Ads object and checks which events come out,
 * and in what order. A test sets a script, installs the handlers with Listen, makes its ad calls
 * and then calls Drain, because events wait in the main-thread queue while availability queries
 * answer at once. The handlers write to events_, so comparing that vector checks the details and
 * the delivery order together.
 */
#include <string>
#include <vector>

#include "sdk/AdsSdk.h"
#include "SdkFixture.h"

namespace {

using nlohmann::json;

class AdsTest : public sdktest::SdkTest {
 protected:
  // Every event of the SDK, in delivery order, as "name" or "name:detail".
  void Listen() {
    // The handlers hold a pointer to this fixture but are stored in an object that outlives it.
    // Events still queued at the end of a test must therefore be dropped, which the base TearDown
    // does by clearing the queue.
    auto& e = sdk::Ads::Instance().Events();
    // Only the pointer is captured, so the names given here must be string literals or otherwise
    // outlive the handlers.
    auto plain = [this](const char* name) { return [this, name] { events_.push_back(name); }; };
    e.rewardedVideoOpened = plain("opened");
    e.rewardedVideoStarted = plain("started");
    e.rewardedVideoEnded = plain("ended");
    e.rewardedVideoClosed = plain("closed");
    e.rewardedVideoRewarded = [this](const sdk::AdPlacement& p) {
      events_.push_back("rewarded:" + p.placementName + "/" + p.rewardName + "/" + std::to_string(p.rewardAmount));
    };
    e.rewardedVideoShowFailed = [this](const sdk::AdError& err) {
      events_.push_back("showFailed:" + std::to_string(err.code) + "/" + err.description);
    };
    e.interstitialReady = plain("iReady");
    e.interstitialLoadFailed = [this](const sdk::AdError& err) { events_.push_back("iLoadFailed:" + err.description); };
    e.interstitialOpened = plain("iOpened");
    e.interstitialShowSucceeded = plain("iShown");
    e.interstitialClosed = plain("iClosed");
    e.interstitialShowFailed = [this](const sdk::AdError& err) { events_.push_back("iShowFailed:" + err.description); };
    e.rewardedVideoLoadedDemandOnly = [this](const std::string& id) { events_.push_back("dLoaded:" + id); };
    e.rewardedVideoRewardedDemandOnly = [this](const std::string& id) { events_.push_back("dRewarded:" + id); };
    e.rewardedVideoShowFailedDemandOnly = [this](const std::string& id, const sdk::AdError&) {
      events_.push_back("dShowFailed:" + id);
    };
  }
  std::vector<std::string> events_;
};

TEST_F(AdsTest, RewardedAvailabilityFollowsTheScriptThenIsOff) {
  // Each call takes the next entry of the list. The fourth call finds the list used up and gets
  // the default, false.
  Script({{"ads.rewardedAvailable", {true, false, true}}});
  auto& ads = sdk::Ads::Instance();
  std::vector<bool> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));

  // A value that is not a sequence answers every call.
  Script({{"ads.rewardedAvailable", true}});
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdsTest, RewardedShowResultsGiveTheirEventSequences) {
  // An entry can be an object with details or just the outcome word, as "skipped" shows.
  Script({{"ads.rewardedShow",
           {{{"outcome", "completed"}, {"rewardName", "ticket"}, {"amount", 5}},
            "skipped",
            {{"outcome", "failed"}, {"code", 520}, {"error", "no connection"}}}}});
  Listen();
  auto& ads = sdk::Ads::Instance();
  ads.ShowRewardedVideo("Reward_main");
  Drain();
  // The placement comes from the call, while the reward name and amount come from the script. The
  // reward arrives after the video ended and before it closed.
  EXPECT_EQ(events_, (std::vector<std::string>{"opened", "started", "ended", "rewarded:Reward_main/ticket/5", "closed"}));
  events_.clear();
  ads.ShowRewardedVideo("Reward_room");
  Drain();
  // A skipped video still opens and closes, but has neither an end nor a reward.
  EXPECT_EQ(events_, (std::vector<std::string>{"opened", "started", "closed"}));
  events_.clear();
  ads.ShowRewardedVideo("Reward_daily");
  Drain();
  EXPECT_EQ(events_, (std::vector<std::string>{"showFailed:520/no connection"}));
}

TEST_F(AdsTest, AnInterstitialShowsOnlyAfterASuccessfulLoad) {
  Script({{"ads.interstitialLoad", {"failed", "ready"}}});
  Listen();
  auto& ads = sdk::Ads::Instance();
  ads.LoadInterstitial();
  EXPECT_FALSE(ads.IsInterstitialReady());
  // Nothing is loaded here because the first load failed, so this show must fail without using up
  // the next load.
  ads.ShowInterstitial("Interstitial_return_main");
  ads.LoadInterstitial();
  EXPECT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial("Interstitial_return_main");
  EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown interstitial is used up";
  Drain();
  // One drain delivers the results of both loads and both shows in the order of the calls.
  EXPECT_EQ(events_, (std::vector<std::string>{"iLoadFailed:No ads to show", "iShowFailed:no interstitial loaded",
                                               "iReady", "iOpened", "iShown", "iClosed"}));
}

TEST_F(AdsTest, DemandOnlyVideosAreAvailablePerInstance) {
  Script({{"ads.demandOnlyRewardedLoad", {"loaded"}}});
  Listen();
  auto& ads = sdk::Ads::Instance();
  ads.LoadDemandOnlyRewardedVideo("0");
  EXPECT_TRUE(ads.IsDemandOnlyRewardedVideoAvailable("0"));
  EXPECT_FALSE(ads.IsDemandOnlyRewardedVideoAvailable("1"));
  ads.ShowDemandOnlyRewardedVideo("0");
  // The first show used up the only load of instance "0", so this one reports a failure.
  ads.ShowDemandOnlyRewardedVideo("0");
  Drain();
  EXPECT_EQ(events_, (std::vector<std::string>{"dLoaded:0", "dRewarded:0", "dShowFailed:0"}));
}

TEST_F(AdsTest, AHandlerSetAfterTheCallStillHearsTheEvent) {
  Script({{"ads.rewardedShow", {"completed"}}});
  // No handler is installed yet. The event must look up its handler when it is delivered, not when
  // it is queued.
  sdk::Ads::Instance().ShowRewardedVideo("Reward_main");
  Listen();
  Drain();
  // Five is the full completed sequence: opened, started, ended, rewarded, closed. The bare
  // outcome word is enough to produce it.
  EXPECT_EQ(events_.size(), 5u);
}

}  // namespace
