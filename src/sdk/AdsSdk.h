// The ad mediation SDK: rewarded videos and interstitials at named placements, their demand-only
// forms by instance id, and the events the SDK raises about them. Events are delivered on the main
// thread; a handler left empty is not called.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdError {
  int code = 0;
  std::string description;
};

struct AdEvents {
  // Rewarded video.
  std::function<void()> rewardedVideoOpened;
  std::function<void()> rewardedVideoClosed;
  std::function<void()> rewardedVideoStarted;
  std::function<void()> rewardedVideoEnded;
  std::function<void(const AdPlacement&)> rewardedVideoRewarded;
  std::function<void(bool available)> rewardedVideoAvailabilityChanged;
  std::function<void(const AdError&)> rewardedVideoShowFailed;
  std::function<void(const AdPlacement&)> rewardedVideoClicked;
  // Demand-only rewarded video, by instance id.
  std::function<void(const std::string&)> rewardedVideoOpenedDemandOnly;
  std::function<void(const std::string&)> rewardedVideoClosedDemandOnly;
  std::function<void(const std::string&)> rewardedVideoLoadedDemandOnly;
  std::function<void(const std::string&)> rewardedVideoRewardedDemandOnly;
  std::function<void(const std::string&)> rewardedVideoClickedDemandOnly;
  std::function<void(const std::string&, const AdError&)> rewardedVideoShowFailedDemandOnly;
  std::function<void(const std::string&, const AdError&)> rewardedVideoLoadFailedDemandOnly;
  // Interstitial.
  std::function<void()> interstitialReady;
  std::function<void(const AdError&)> interstitialLoadFailed;
  std::function<void()> interstitialShowSucceeded;
  std::function<void(const AdError&)> interstitialShowFailed;
  std::function<void()> interstitialClicked;
  std::function<void()> interstitialOpened;
  std::function<void()> interstitialClosed;
  // Demand-only interstitial, by instance id.
  std::function<void(const std::string&)> interstitialReadyDemandOnly;
  std::function<void(const std::string&)> interstitialClickedDemandOnly;
  std::function<void(const std::string&)> interstitialOpenedDemandOnly;
  std::function<void(const std::string&)> interstitialClosedDemandOnly;
  std::function<void(const std::string&, const AdError&)> interstitialLoadFailedDemandOnly;
  std::function<void(const std::string&, const AdError&)> interstitialShowFailedDemandOnly;
};

class Ads {
 public:
  virtual ~Ads() = default;

  virtual void SetConsent(bool consent) = 0;
  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual void ShouldTrackNetworkState(bool on) = 0;
  // A secret: registered with the log when first read.
  virtual std::string AdvertiserId() = 0;
  virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
  virtual AdEvents& Events() = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo(std::string_view placement) = 0;

  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(std::string_view placement) = 0;

  virtual void LoadDemandOnlyRewardedVideo(std::string_view instanceId) = 0;
  virtual bool IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) = 0;
  virtual void ShowDemandOnlyRewardedVideo(std::string_view instanceId) = 0;
  virtual void LoadDemandOnlyInterstitial(std::string_view instanceId) = 0;
  virtual bool IsDemandOnlyInterstitialReady(std::string_view instanceId) = 0;
  virtual void ShowDemandOnlyInterstitial(std::string_view instanceId) = 0;

  // The application's pause notice.
  virtual void OnApplicationPause(bool paused) = 0;

  static Ads& Instance();
  static void ResetForTests();
};

}  // namespace sdk
