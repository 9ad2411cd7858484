/*
 * Plays an ad SDK from scripted outcomes: calls are noted in CallRecord, Script::Next supplies the
 * result, and AdEvents handlers hear of it through Deliver. Without a script entry, loads fail and
 * shows succeed. Interstitials and the demand-only ads must be loaded before they are shown, and
 * each show uses up the load; the plain rewarded video has no load step. One instance holds the
 * handlers and the loaded state until ResetForTests replaces it.
 */
#include "sdk/AdsSdk.h"

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

using Json = nlohmann::json;
constexpr std::string_view kSdk = "ads";

// The mediation network's code for "no ads to show".
constexpr int kNoFill = 509;

// The code stays at kNoFill unless the result is an object with an integer "code": a number 520 is
// taken over, while the text "520" leaves 509.
AdError ErrorOf(const Json& result, std::string_view fallback) {
  AdError error;
  error.code = kNoFill;
  if (result.is_object()) {
    if (auto it = result.find("code"); it != result.end() && it->is_number_integer()) error.code = it->get<int>();
  }
  error.description = TextOf(result, "error", fallback);
  return error;
}

// No answer counts as false and a boolean counts as itself; anything else is true only if its
// outcome is "available".
bool Truth(const std::optional<Json>& answer) {
  if (!answer) return false;
  if (answer->is_boolean()) return answer->get<bool>();
  return OutcomeOf(*answer, "") == "available";
}

class ScriptedAds final : public Ads {
 public:
  void SetConsent(bool consent) override { CallRecord::Append(kSdk, "SetConsent", {{"consent", consent}}); }
  void SetClientSideCallbacks(bool on) override { CallRecord::Append(kSdk, "SetClientSideCallbacks", {{"on", on}}); }
  void ShouldTrackNetworkState(bool on) override {
    CallRecord::Append(kSdk, "ShouldTrackNetworkState", {{"on", on}});
  }

  std::string AdvertiserId() override {
    if (advertiserId_.empty()) {
      // Chosen on first use and then kept, so later calls return the same id. An empty outcome is
      // not remembered, and the next call asks the script again.
      advertiserId_ = OutcomeOf(Script::Next("ads.advertiserId").value_or(engine::Guid::New()), "");
      engine::Log::AddSecret(advertiserId_);
    }
    CallRecord::Append(kSdk, "AdvertiserId", {{"result", Masked(advertiserId_)}});
    return advertiserId_;
  }

  void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override {
    engine::Log::AddSecret(appKey);
    CallRecord::Append(kSdk, "Init", {{"appKey", Masked(appKey)}, {"adUnits", adUnits}});
  }

  AdEvents& Events() override { return *events_; }

  bool IsRewardedVideoAvailable() override {
    // Asked afresh on each call and not stored; ShowRewardedVideo does not consult it.
    bool available = Truth(Script::Next("ads.rewardedAvailable"));
    CallRecord::Append(kSdk, "IsRewardedVideoAvailable", {{"result", available}});
    return available;
  }

  void ShowRewardedVideo(std::string_view placement) override {
    CallRecord::Append(kSdk, "ShowRewardedVideo", {{"placement", placement}});
    auto result = Script::Next("ads.rewardedShow").value_or("completed");
    std::string outcome = OutcomeOf(result, "completed");
    // A skipped video sends opened, started and closed. A completed one adds ended and rewarded
    // before closed, so a handler of the close event can rely on the reward having been sent
    // first. Any other outcome sends only the failure.
    if (outcome == "completed" || outcome == "skipped") {
      Emit(&AdEvents::rewardedVideoOpened);
      Emit(&AdEvents::rewardedVideoStarted);
      if (outcome == "completed") {
        Emit(&AdEvents::rewardedVideoEnded);
        AdPlacement reward{std::string(placement), TextOf(result, "rewardName", "Virtual Item"), 1};
        // The amount stays 1 unless the script gives an integer: 5 is used, while 2.5 or the text
        // "5" is ignored.
        if (result.is_object() && result.contains("amount") && result["amount"].is_number_integer())
          reward.rewardAmount = result["amount"].get<int>();
        Emit(&AdEvents::rewardedVideoRewarded, reward);
      }
      Emit(&AdEvents::rewardedVideoClosed);
    } else {
      Emit(&AdEvents::rewardedVideoShowFailed, ErrorOf(result, "show failed"));
    }
  }

  bool IsInterstitialReady() override {
    CallRecord::Append(kSdk, "IsInterstitialReady", {{"result", interstitialReady_}});
    return interstitialReady_;
  }

  void LoadInterstitial() override {
    CallRecord::Append(kSdk, "LoadInterstitial");
    auto result = Script::Next("ads.interstitialLoad").value_or("failed");
    if (OutcomeOf(result, "failed") == "ready") {
      // Only a successful load changes the flag, so a failed one leaves an interstitial that was
      // already loaded ready to show.
      interstitialReady_ = true;
      Emit(&AdEvents::interstitialReady);
    } else {
      Emit(&AdEvents::interstitialLoadFailed, ErrorOf(result, "No ads to show"));
    }
  }

  void ShowInterstitial(std::string_view placement) override {
    CallRecord::Append(kSdk, "ShowInterstitial", {{"placement", placement}});
    // Without a loaded ad the call fails before the script is asked, so no show outcome is
    // requested for it.
    if (!interstitialReady_) {
      Emit(&AdEvents::interstitialShowFailed, AdError{kNoFill, "no interstitial loaded"});
      return;
    }
    // Cleared before the outcome is known, so a failed show also uses up the ad and a new load is
    // needed.
    interstitialReady_ = false;
    auto result = Script::Next("ads.interstitialShow").value_or("shown");
    if (OutcomeOf(result, "shown") == "shown") {
      Emit(&AdEvents::interstitialOpened);
      Emit(&AdEvents::interstitialShowSucceeded);
      Emit(&AdEvents::interstitialClosed);
    } else {
      Emit(&AdEvents::interstitialShowFailed, ErrorOf(result, "show failed"));
    }
  }

  void LoadDemandOnlyRewardedVideo(std::string_view instanceId) override {
    CallRecord::Append(kSdk, "LoadDemandOnlyRewardedVideo", {{"instanceId", instanceId}});
    std::string id(instanceId);
    auto result = Script::Next("ads.demandOnlyRewardedLoad").value_or("failed");
    if (OutcomeOf(result, "failed") == "loaded") {
      // A set holds the ids, so loading the same instance twice still allows only one show.
      rewardedLoaded_.insert(id);
      Emit(&AdEvents::rewardedVideoLoadedDemandOnly, id);
    } else {
      Emit(&AdEvents::rewardedVideoLoadFailedDemandOnly, id, ErrorOf(result, "No ads to show"));
    }
  }

  bool IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) override {
    bool available = rewardedLoaded_.count(std::string(instanceId)) > 0;
    CallRecord::Append(kSdk, "IsDemandOnlyRewardedVideoAvailable", {{"instanceId", instanceId}, {"result", available}});
    return available;
  }

  void ShowDemandOnlyRewardedVideo(std::string_view instanceId) override {
    CallRecord::Append(kSdk, "ShowDemandOnlyRewardedVideo", {{"instanceId", instanceId}});
    std::string id(instanceId);
    // erase returns how many ids it removed, which checks for the load and uses it up in one step.
    // A second show without another load ends here with kNoFill.
    if (rewardedLoaded_.erase(id) == 0) {
      Emit(&AdEvents::rewardedVideoShowFailedDemandOnly, id, AdError{kNoFill, "no rewarded video loaded"});
      return;
    }
    auto result = Script::Next("ads.demandOnlyRewardedShow").value_or("completed");
    std::string outcome = OutcomeOf(result, "completed");
    if (outcome == "completed" || outcome == "skipped") {
      Emit(&AdEvents::rewardedVideoOpenedDemandOnly, id);
      if (outcome == "completed") Emit(&AdEvents::rewardedVideoRewardedDemandOnly, id);
      Emit(&AdEvents::rewardedVideoClosedDemandOnly, id);
    } else {
      Emit(&AdEvents::rewardedVideoShowFailedDemandOnly, id, ErrorOf(result, "show failed"));
    }
  }

  void LoadDemandOnlyInterstitial(std::string_view instanceId) override {
    CallRecord::Append(kSdk, "LoadDemandOnlyInterstitial", {{"instanceId", instanceId}});
    std::string id(instanceId);
    auto result = Script::Next("ads.demandOnlyInterstitialLoad").value_or("failed");
    if (OutcomeOf(result, "failed") == "ready") {
      // Kept apart from the rewarded ids, so one instance id can be loaded for both ad types, and
      // showing one leaves the other loaded.
      interstitialLoaded_.insert(id);
      Emit(&AdEvents::interstitialReadyDemandOnly, id);
    } else {
      Emit(&AdEvents::interstitialLoadFailedDemandOnly, id, ErrorOf(result, "No ads to show"));
    }
  }

  bool IsDemandOnlyInterstitialReady(std::string_view instanceId) override {
    bool ready = interstitialLoaded_.count(std::string(instanceId)) > 0;
    CallRecord::Append(kSdk, "IsDemandOnlyInterstitialReady", {{"instanceId", instanceId}, {"result", ready}});
    return ready;
  }

  void ShowDemandOnlyInterstitial(std::string_view instanceId) override {
    CallRecord::Append(kSdk, "ShowDemandOnlyInterstitial", {{"instanceId", instanceId}});
    std::string id(instanceId);
    // As with rewarded videos, the load is gone from here on, even if the scripted show then
    // fails.
    if (interstitialLoaded_.erase(id) == 0) {
      Emit(&AdEvents::interstitialShowFailedDemandOnly, id, AdError{kNoFill, "no interstitial loaded"});
      return;
    }
    auto result = Script::Next("ads.demandOnlyInterstitialShow").value_or("shown");
    if (OutcomeOf(result, "shown") == "shown") {
      Emit(&AdEvents::interstitialOpenedDemandOnly, id);
      Emit(&AdEvents::interstitialClosedDemandOnly, id);
    } else {
      Emit(&AdEvents::interstitialShowFailedDemandOnly, id, ErrorOf(result, "show failed"));
    }
  }

  void OnApplicationPause(bool paused) override {
    CallRecord::Append(kSdk, "OnApplicationPause", {{"paused", paused}});
  }

 private:
  // The handler is looked up when the event is delivered, so one set after the call still hears it.
  template <typename Handler, typename... Args>
  void Emit(Handler AdEvents::*member, Args... args) {
    // The shared pointer keeps the handler table alive if the instance is replaced before
    // delivery. Arguments are captured by value, which is why callers pass ids as std::string and
    // not as the string_view they received.
    Deliver([events = events_, member, args...] {
      const auto& handler = (*events).*member;
      if (handler) handler(args...);
    });
  }

  std::shared_ptr<AdEvents> events_ = std::make_shared<AdEvents>();
  std::string advertiserId_;
  bool interstitialReady_ = false;
  std::set<std::string> rewardedLoaded_;
  std::set<std::string> interstitialLoaded_;
};

std::unique_ptr<Ads>& Slot() {
  static std::unique_ptr<Ads> instance = std::make_unique<ScriptedAds>();
  return instance;
}

}  // namespace

Ads& Ads::Instance() { return *Slot(); }
// The old instance is destroyed along with its loaded ads and advertiser id, and the new one
// starts without handlers. References taken from Instance or Events before this call must be
// fetched again.
void Ads::ResetForTests() { Slot() = std::make_unique<ScriptedAds>(); }

}  // namespace sdk
