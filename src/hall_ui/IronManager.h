// The bridge to the ad mediation SDK: rewarded videos and interstitials at named placements, the
// cool-down table, the readiness poll every 10 s, the SDK's events turned into hall requests (275
// when an ad opens, 273 when a video grants its reward, 271 to claim one), the hidden-package window
// after an interstitial, and the watch-more window that reply 274 queues.
//
// The first manager made while none lives registers itself in instanse and alone runs the start-up,
// the poll and the cool-downs; every SDK event holds it weakly.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace sdk {
struct AdPlacement;
struct AdError;
}  // namespace sdk

namespace bingo {

class IronManager : public engine::Behaviour {
 public:
  static constexpr float kPollInterval = 10;

  static inline engine::Ref<IronManager> instanse;
  static inline std::string appKey;
  static inline std::string REWARDED_INSTANCE_ID = "0";
  static inline std::string INTERSTITIAL_INSTANCE_ID = "0";
  float countDownTime = 10;
  static inline bool bFristAd = true;
  float CheckAdStateTime = 10;
  static inline bool IsRewardReady = false;
  static inline std::map<std::string, float> countDownTimeDic;
  static inline std::string RewardVideoPlaceId;
  static inline std::string InterstitialAdPlaceId;

  // Asks the SDK; the answer is kept in IsRewardReady.
  bool CheckIsRewardVideoReady();
  void CheckRewardAdStateWithTimer();
  // The cool-down table is not touched here; the callers set it.
  void ShowRewardVideo(std::string placeId);
  void ResetCountDownTime(const std::string& placeId, float time);
  // A placement without an entry gets -1; allowed while the entry is at or below 0.
  bool CheckCountDownTimeAllowShow(const std::string& placeId);
  void showInterstitialAd(std::string placeId);
  // Requests an interstitial when none is ready, then asks again.
  bool checkIsInterstitialReady();
  void LoadInterstitialButtonClicked();
  void LoadDemandOnlyRewardedVideo();
  void LoadDemandOnlyInterstitial();
  void ShowDemandOnlyRewardedVideo();
  void ShowDemandOnlyInterstitial();
  // The watch-more window under the pop-up layer's background.
  void ShowUIadvertising();

  // The SDK's events.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdRewardedEvent(const sdk::AdPlacement& placement);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdShowFailedEvent(const sdk::AdError& error);
  void RewardedVideoAdClickedEvent(const sdk::AdPlacement& placement);
  void RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId);
  void RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const sdk::AdError& error);
  void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const sdk::AdError& error);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const sdk::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const sdk::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);
  void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const sdk::AdError& error);
  void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const sdk::AdError& error);
  // Log-only; no event calls them.
  void InterstitialAdRewardedEvent();
  void InterstitialAdRewardedDemandOnlyEvent(const std::string& instanceId);

  void OnCreate() override;
  // The SDK's start-up, once, when the registered manager first becomes active.
  void OnStart() override;
  void OnFrame() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  bool IsRegistered() const { return instanse.Get() == this; }
  void StartSdk();
  // After an interstitial closed: maybe the "Adv_1" window.
  void HiddenPackage();
};

}  // namespace bingo
