/*
 * Connects the ad SDK, the hall connection and the pop-up queue through one registered manager.
 * OnCreate claims instanse and installs two hooks, OnStart runs StartSdk, which initialises the
 * SDK and binds its events, and OnFrame polls readiness and counts the cool-downs down. A show
 * call stores its placement id in a static field, and the later SDK events read that field to tell
 * the hall which placement was used. Events for demand-only ads are just logged. OnDestroy of the
 * registered manager removes the hooks and frees the slot for another one.
 */
#include "hall_ui/IronManager.h"

#include <vector>

#include "core/GameUpdate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PlayerOperations.h"
#include "network/UiHooks.h"
#include "sdk/AdsSdk.h"

namespace bingo {

namespace {

constexpr const char* kLog = "corvane-script: ";

void Say(const std::string& text) { engine::Log::Info(kLog + text); }

// Starts with a comma because it is appended to an event's name. Code 7 with description "no fill"
// ends the line with ", code :  7, description : no fill".
std::string Failure(const sdk::AdError& error) {
  return ", code :  " + std::to_string(error.code) + ", description : " + error.description;
}

// The request number is used only in the warning. The result is null without a hall connection, so
// callers test it and then drop the request; nothing is kept for a later try.
NetLobby* Lobby(const char* request) {
  if (!NetLobby::Instance) engine::Log::Warning(std::string(kLog) + "no hall connection for " + request);
  return NetLobby::Instance.Get();
}

}  // namespace

bool IronManager::CheckIsRewardVideoReady() {
  IsRewardReady = sdk::Ads::Instance().IsRewardedVideoAvailable();
  return IsRewardReady;
}

// Registered as an operation; it drops the answer, which stays readable in IsRewardReady.
void IronManager::CheckRewardAdStateWithTimer() { CheckIsRewardVideoReady(); }

void IronManager::ShowRewardVideo(std::string placeId) {
  Say("ShowRewardedVideoButtonClicked");
  // Asks the SDK directly, since IsRewardReady can be as old as the last poll.
  if (!sdk::Ads::Instance().IsRewardedVideoAvailable()) {
    Say("the SDK has no rewarded video available");
    return;
  }
  bFristAd = false;
  // Stored before the show call, because RewardedVideoAdOpenedEvent reads it to fill request 275.
  RewardVideoPlaceId = placeId;
  sdk::Ads::Instance().ShowRewardedVideo(placeId);
}

// Overwrites whatever time is left. OnFrame then lowers the value, and the placement is allowed
// again once it reaches 0 or less.
void IronManager::ResetCountDownTime(const std::string& placeId, float time) { countDownTimeDic[placeId] = time; }

bool IronManager::CheckCountDownTimeAllowShow(const std::string& placeId) {
  // try_emplace leaves an existing entry alone. A placement never seen before is stored with -1
  // and allowed; one with 12.5 left keeps its 12.5 and is refused.
  auto [it, added] = countDownTimeDic.try_emplace(placeId, -1.0f);
  (void)added;
  return it->second <= 0;
}

void IronManager::showInterstitialAd(std::string placeId) {
  Say("ShowInterstitialButtonClicked");
  // Returning here leaves InterstitialAdPlaceId at the placement of the previous show.
  if (!sdk::Ads::Instance().IsInterstitialReady()) {
    Say("the SDK has no interstitial ready");
    return;
  }
  // Read twice later: for request 275 when the ad is shown and for request 271 when it closes.
  InterstitialAdPlaceId = placeId;
  sdk::Ads::Instance().ShowInterstitial(placeId);
}

bool IronManager::checkIsInterstitialReady() {
  if (!sdk::Ads::Instance().IsInterstitialReady()) LoadInterstitialButtonClicked();
  // A load that is still running at this second query gives false, so the caller has to ask again
  // later.
  return sdk::Ads::Instance().IsInterstitialReady();
}

void IronManager::LoadInterstitialButtonClicked() {
  Say("LoadInterstitialButtonClicked");
  sdk::Ads::Instance().LoadInterstitial();
}

void IronManager::LoadDemandOnlyRewardedVideo() {
  Say("LoadDemandOnlyRewardedVideo for instance id: " + REWARDED_INSTANCE_ID);
  sdk::Ads::Instance().LoadDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
}

void IronManager::LoadDemandOnlyInterstitial() {
  Say("LoadDemandOnlyInterstitial for instance id: " + INTERSTITIAL_INSTANCE_ID);
  sdk::Ads::Instance().LoadDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
}

void IronManager::ShowDemandOnlyRewardedVideo() {
  Say("ShowDemandOnlyRewardedVideo for instance id: " + REWARDED_INSTANCE_ID);
  // The same instance id is used for the check and for the show, and it should also be the one
  // given to LoadDemandOnlyRewardedVideo. The id is static and starts as "0".
  if (sdk::Ads::Instance().IsDemandOnlyRewardedVideoAvailable(REWARDED_INSTANCE_ID))
    sdk::Ads::Instance().ShowDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
  else
    Say("the demand-only rewarded video of instance id " + REWARDED_INSTANCE_ID + " is not available");
}

void IronManager::ShowDemandOnlyInterstitial() {
  Say("ShowDemandOnlyInterstitial for instance id: " + INTERSTITIAL_INSTANCE_ID);
  if (sdk::Ads::Instance().IsDemandOnlyInterstitialReady(INTERSTITIAL_INSTANCE_ID))
    sdk::Ads::Instance().ShowDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
  else
    Say("the demand-only interstitial of instance id " + INTERSTITIAL_INSTANCE_ID + " is not ready");
}

// Reached through the UiHooks entry set in OnCreate, or by name as a registered operation. It
// builds the window itself and does not go through AddPush.
void IronManager::ShowUIadvertising() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("WATCH_MORE");
  auto* mid = MidCanvasControl::Instance.Get();
  // The window needs blackBg as its parent, so a layer without one is treated like a missing
  // layer.
  if (!prefab || !mid || !mid->blackBg) {
    engine::Log::Error("ShowUIadvertising: no \"WATCH_MORE\" template or no pop-up layer; the queue goes on");
    // The head opened nothing: it must not stay at the head for every later ShowPush.
    if (mid) mid->CloseAndShowNext();
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal);
  // The background's active state is what HiddenPackage and HallShowRank read as a pop-up being on
  // screen, so it has to be on while this window is open.
  mid->blackBg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

// ---- SDK events ----------------------------------------------------------------------------------

void IronManager::RewardedVideoAdOpenedEvent() {
  Say("I got RewardedVideoAdOpenedEvent");
  // Sent when the ad opens, not when it ends, so the hall is told of a view even if the player
  // earns no reward.
  if (auto* lobby = Lobby("275")) lobby->SendShowAdAndReduceTimesMsg(RewardVideoPlaceId);
}

void IronManager::RewardedVideoAdRewardedEvent(const sdk::AdPlacement& placement) {
  Say("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) +
      " name = " + placement.rewardName);
  // Without a name the claim could not say which placement it is for. CurrentUseRewardPlaceId
  // keeps its earlier value in that case.
  if (placement.placementName.empty()) {
    engine::Log::Warning(std::string(kLog) + "a reward without a placement name is not claimed");
    return;
  }
  // Set before the connection is looked up, so the placement is recorded even when request 273
  // cannot be sent.
  Player::CurrentUseRewardPlaceId = placement.placementName;
  if (auto* lobby = Lobby("273")) lobby->VideoRewardWillGetInfo(placement.placementName);
}

// Closing a rewarded video claims nothing; the claim hangs on RewardedVideoAdRewardedEvent alone.
// An interstitial differs and is claimed when it closes.
void IronManager::RewardedVideoAdClosedEvent() { Say("I got RewardedVideoAdClosedEvent"); }
void IronManager::RewardedVideoAdStartedEvent() { Say("I got RewardedVideoAdStartedEvent"); }
void IronManager::RewardedVideoAdEndedEvent() { Say("I got RewardedVideoAdEndedEvent"); }

// The value is logged but not stored. IsRewardReady changes only when CheckIsRewardVideoReady next
// runs, at the latest with the next poll.
void IronManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  Say(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") + (available ? "true" : "false"));
}

void IronManager::RewardedVideoAdShowFailedEvent(const sdk::AdError& error) {
  Say("I got RewardedVideoAdShowFailedEvent" + Failure(error));
}

void IronManager::RewardedVideoAdClickedEvent(const sdk::AdPlacement& placement) {
  Say("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

// The demand-only handlers from here on write a log line and nothing else: no hall request is sent
// and no placement field changes.
void IronManager::RewardedVideoAdOpenedDemandOnlyEvent(const std::string& id) {
  Say("I got RewardedVideoAdOpenedDemandOnlyEvent for instance id: " + id);
}
void IronManager::RewardedVideoAdClosedDemandOnlyEvent(const std::string& id) {
  Say("I got RewardedVideoAdClosedDemandOnlyEvent for instance id: " + id);
}
void IronManager::RewardedVideoAdLoadedDemandOnlyEvent(const std::string& id) {
  Say("I got RewardedVideoAdLoadedDemandOnlyEvent for instance id: " + id);
}
void IronManager::RewardedVideoAdRewardedDemandOnlyEvent(const std::string& id) {
  Say("I got RewardedVideoAdRewardedDemandOnlyEvent for instance id: " + id);
}
void IronManager::RewardedVideoAdClickedDemandOnlyEvent(const std::string& id) {
  Say("I got RewardedVideoAdClickedDemandOnlyEvent for instance id: " + id);
}
void IronManager::RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& id, const sdk::AdError& error) {
  Say("I got RewardedVideoAdShowFailedDemandOnlyEvent for instance id: " + id + Failure(error));
}
void IronManager::RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& id, const sdk::AdError& error) {
  Say("I got RewardedVideoAdLoadFailedDemandOnlyEvent for instance id: " + id + Failure(error));
}

void IronManager::InterstitialAdReadyEvent() { Say("I got InterstitialAdReadyEvent"); }

void IronManager::InterstitialAdLoadFailedEvent(const sdk::AdError& error) {
  Say("I got InterstitialAdLoadFailedEvent" + Failure(error));
}

// Reports the view under the id that showInterstitialAd stored, then requests the next
// interstitial at once, so that one can be ready for the next show.
void IronManager::InterstitialAdShowSucceededEvent() {
  Say("I got InterstitialAdShowSucceededEvent");
  if (auto* lobby = Lobby("275")) lobby->SendShowAdAndReduceTimesMsg(InterstitialAdPlaceId);
  LoadInterstitialButtonClicked();
}

// Sends no request and starts no new load; checkIsInterstitialReady requests one when it next
// finds none ready.
void IronManager::InterstitialAdShowFailedEvent(const sdk::AdError& error) {
  Say("I got InterstitialAdShowFailedEvent" + Failure(error));
}

void IronManager::InterstitialAdClickedEvent() { Say("I got InterstitialAdClickedEvent"); }
void IronManager::InterstitialAdOpenedEvent() { Say("I got InterstitialAdOpenedEvent"); }

// The hidden-package draw and the claim do not depend on each other: HiddenPackage may return
// early, and request 271 still goes out under the stored placement.
void IronManager::InterstitialAdClosedEvent() {
  Say("I got InterstitialAdClosedEvent");
  HiddenPackage();
  if (auto* lobby = Lobby("271")) lobby->SendGetVideoRewardMsg(InterstitialAdPlaceId);
}

void IronManager::InterstitialAdReadyDemandOnlyEvent(const std::string& id) {
  Say("I got InterstitialAdReadyDemandOnlyEvent for instance id: " + id);
}
void IronManager::InterstitialAdClickedDemandOnlyEvent(const std::string& id) {
  Say("I got InterstitialAdClickedDemandOnlyEvent for instance id: " + id);
}
void IronManager::InterstitialAdOpenedDemandOnlyEvent(const std::string& id) {
  Say("I got InterstitialAdOpenedDemandOnlyEvent for instance id: " + id);
}
void IronManager::InterstitialAdClosedDemandOnlyEvent(const std::string& id) {
  Say("I got InterstitialAdClosedDemandOnlyEvent for instance id: " + id);
}
void IronManager::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& id, const sdk::AdError& error) {
  Say("I got InterstitialAdLoadFailedDemandOnlyEvent for instance id: " + id + Failure(error));
}
void IronManager::InterstitialAdShowFailedDemandOnlyEvent(const std::string& id, const sdk::AdError& error) {
  Say("I got InterstitialAdShowFailedDemandOnlyEvent for instance id: " + id + Failure(error));
}

void IronManager::InterstitialAdRewardedEvent() { Say("I got InterstitialAdRewardedEvent"); }
void IronManager::InterstitialAdRewardedDemandOnlyEvent(const std::string& id) {
  Say("I got InterstitialAdRewardedDemandOnlyEvent for instance id: " + id);
}

void IronManager::HiddenPackage() {
  // Compared with the percentage below: at a setting of 30, a draw of 30 goes on and a draw of 31
  // stops.
  int draw = engine::Random::Range(0, 100);
  auto* mid = MidCanvasControl::Instance.Get();
  // All three parts must hold, so a missing guide layer or one without a background counts as no
  // guide showing.
  bool guideShowing = GuideCanvasControl::Instance && GuideCanvasControl::Instance->blackBg &&
                      GuideCanvasControl::Instance->blackBg->ActiveSelf();
  // A missing layer or background counts as showing. That stops the method below, which is also
  // what keeps the later uses of mid away from a null pointer.
  bool popUpShowing = !mid || !mid->blackBg || mid->blackBg->ActiveSelf();
  // Level 2 is the first that can get the window. The guide and pop-up tests keep it from opening
  // over something already on screen.
  if (draw > Player::InterstitialAdPercentOfHiddenPackage || Player::level <= 1 || guideShowing || popUpShowing) return;
  mid->AddPush(ABName::None, "UI/Adv/adv.respak", "Adv_1", -1, nullptr, nullptr, false, true, 3, true);
  // Called without the blackBg test that HallShowRank makes, because popUpShowing has already
  // ruled out an active background.
  mid->ShowPush();
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void IronManager::StartSdk() {
  // Runs from OnStart of the registered manager only, so a second manager does not initialise the
  // SDK again.
  sdk::Ads& ads = sdk::Ads::Instance();
  ads.SetConsent(false);
  Say("MyAppStart Start called");
  ads.SetClientSideCallbacks(true);
  ads.ShouldTrackNetworkState(true);
  // The advertiser id is a secret of the log (the SDK registers it when read): masked here.
  Say("advertiser id: " + ads.AdvertiserId() + ", client version: " + GameUpdate::ApplicationVersionName());
  const auto& settings = engine::Settings::Current();
  // Only the exact text "ios" selects the iOS key; every other platform name gets the Android key.
  appKey = engine::Device::Platform() == "ios" ? settings.adAppKeyIos : settings.adAppKeyAndroid;
  // Handed to the log as a secret before Init receives the key.
  engine::Log::AddSecret(appKey);
  ads.Init(appKey, {"rewardedvideo", "interstitial"});

  engine::Ref<IronManager> self(this);
  auto& e = ads.Events();
  // Each handler holds the manager weakly and does nothing once it is gone.
  auto on = [self](auto method) {
    // The generic lambda takes whatever arguments an event brings and passes them on, so one
    // helper serves handlers with no argument, with an error, or with an id and an error. The
    // method must match the event's arguments or the assignment does not compile.
    return [self, method](auto&&... args) {
      if (IronManager* m = self.Get()) (m->*method)(args...);
    };
  };
  e.rewardedVideoOpened = on(&IronManager::RewardedVideoAdOpenedEvent);
  e.rewardedVideoRewarded = on(&IronManager::RewardedVideoAdRewardedEvent);
  e.rewardedVideoClosed = on(&IronManager::RewardedVideoAdClosedEvent);
  e.rewardedVideoStarted = on(&IronManager::RewardedVideoAdStartedEvent);
  e.rewardedVideoEnded = on(&IronManager::RewardedVideoAdEndedEvent);
  e.rewardedVideoAvailabilityChanged = on(&IronManager::RewardedVideoAvailabilityChangedEvent);
  e.rewardedVideoShowFailed = on(&IronManager::RewardedVideoAdShowFailedEvent);
  e.rewardedVideoClicked = on(&IronManager::RewardedVideoAdClickedEvent);

  e.rewardedVideoOpenedDemandOnly = on(&IronManager::RewardedVideoAdOpenedDemandOnlyEvent);
  e.rewardedVideoClosedDemandOnly = on(&IronManager::RewardedVideoAdClosedDemandOnlyEvent);
  e.rewardedVideoLoadedDemandOnly = on(&IronManager::RewardedVideoAdLoadedDemandOnlyEvent);
  e.rewardedVideoRewardedDemandOnly = on(&IronManager::RewardedVideoAdRewardedDemandOnlyEvent);
  e.rewardedVideoClickedDemandOnly = on(&IronManager::RewardedVideoAdClickedDemandOnlyEvent);
  e.rewardedVideoShowFailedDemandOnly = on(&IronManager::RewardedVideoAdShowFailedDemandOnlyEvent);
  e.rewardedVideoLoadFailedDemandOnly = on(&IronManager::RewardedVideoAdLoadFailedDemandOnlyEvent);

  e.interstitialReady = on(&IronManager::InterstitialAdReadyEvent);
  e.interstitialLoadFailed = on(&IronManager::InterstitialAdLoadFailedEvent);
  e.interstitialShowSucceeded = on(&IronManager::InterstitialAdShowSucceededEvent);
  e.interstitialShowFailed = on(&IronManager::InterstitialAdShowFailedEvent);
  e.interstitialClicked = on(&IronManager::InterstitialAdClickedEvent);
  e.interstitialOpened = on(&IronManager::InterstitialAdOpenedEvent);
  e.interstitialClosed = on(&IronManager::InterstitialAdClosedEvent);

  e.interstitialReadyDemandOnly = on(&IronManager::InterstitialAdReadyDemandOnlyEvent);
  e.interstitialClickedDemandOnly = on(&IronManager::InterstitialAdClickedDemandOnlyEvent);
  e.interstitialOpenedDemandOnly = on(&IronManager::InterstitialAdOpenedDemandOnlyEvent);
  e.interstitialClosedDemandOnly = on(&IronManager::InterstitialAdClosedDemandOnlyEvent);
  e.interstitialLoadFailedDemandOnly = on(&IronManager::InterstitialAdLoadFailedDemandOnlyEvent);
  e.interstitialShowFailedDemandOnly = on(&IronManager::InterstitialAdShowFailedDemandOnlyEvent);

  // Comes after the handlers are bound, so the ready or failed event of this first load reaches
  // the manager.
  LoadInterstitialButtonClicked();
}

void IronManager::OnCreate() {
  // A manager made while another is registered, or already marked for destruction, claims nothing.
  // It stays unregistered, and OnStart, OnPause and OnDestroy then do nothing for it.
  if (instanse || Object().IsMarkedForDestroy()) return;
  instanse = this;
  // Both hooks capture nothing and look instanse up when called, so they do nothing if the manager
  // is gone.
  UiHooks::Current().ShowUIadvertising = [] {
    if (instanse) instanse->ShowUIadvertising();
  };
  PlayerOperations::ShowAdsHandler = [](const std::string& placement, std::int32_t coolDown) {
    if (!instanse) return;
    instanse->ShowRewardVideo(placement);
    // The cool-down arrives as a whole number and is kept as a float, because OnFrame subtracts
    // fractions of a second: 30 becomes 30.0 and reaches 0 after about 30 seconds of frames.
    instanse->ResetCountDownTime(placement, static_cast<float>(coolDown));
  };
}

void IronManager::OnStart() {
  if (IsRegistered()) StartSdk();
}

void IronManager::OnFrame() {
  const float dt = static_cast<float>(engine::Time::Delta());
  // Runs on every manager, registered or not, and stops at exactly 0. It is separate from the
  // cool-downs kept per placement.
  if (countDownTime > 0) {
    countDownTime -= dt;
    if (countDownTime <= 0) countDownTime = 0;
  }
  if (!IsRegistered()) return;
  CheckAdStateTime -= dt;
  if (CheckAdStateTime <= 0) {
    // Set back to the full interval, not increased by it, so any overshoot is dropped: 0.01 left
    // and a frame of 0.03 gives -0.02, then 10.
    CheckAdStateTime = kPollInterval;
    CheckIsRewardVideoReady();
  }
  // Collected first: the table must not change while it is walked. Not clamped at 0.
  std::vector<std::string> running;
  for (const auto& [placement, left] : countDownTimeDic)
    if (left > 0) running.push_back(placement);
  // With 0.01 left and a frame of 0.03 the entry ends at -0.02. CheckCountDownTimeAllowShow
  // accepts that as expired, and the next frame no longer collects it.
  for (const auto& placement : running) countDownTimeDic[placement] -= dt;
}

void IronManager::OnPause(bool paused) {
  if (!IsRegistered()) return;
  Say(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
  // Forwarded by the registered manager alone, so the SDK hears of a pause once even if several
  // managers exist.
  sdk::Ads::Instance().OnApplicationPause(paused);
}

void IronManager::OnDestroy() {
  // Without this test, destroying an unregistered manager would clear the hooks and the slot of
  // the one still in use.
  if (!IsRegistered()) return;
  instanse = nullptr;
  UiHooks::Current().ShowUIadvertising = nullptr;
  PlayerOperations::ShowAdsHandler = nullptr;
}

void IronManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("IronManager")) return;
  // Only the two timers that belong to the object are exposed as fields; the static state, such as
  // the cool-down table and the placement ids, is not.
  registry.Register<IronManager>("IronManager", "Behaviour")
      .Field("countDownTime", &IronManager::countDownTime)
      .Field("CheckAdStateTime", &IronManager::CheckAdStateTime)
      .Operation("CheckRewardAdStateWithTimer", &IronManager::CheckRewardAdStateWithTimer)
      .Operation("ShowRewardVideo", &IronManager::ShowRewardVideo)
      .Operation("showInterstitialAd", &IronManager::showInterstitialAd)
      .Operation("LoadInterstitialButtonClicked", &IronManager::LoadInterstitialButtonClicked)
      .Operation("LoadDemandOnlyRewardedVideo", &IronManager::LoadDemandOnlyRewardedVideo)
      .Operation("LoadDemandOnlyInterstitial", &IronManager::LoadDemandOnlyInterstitial)
      .Operation("ShowDemandOnlyRewardedVideo", &IronManager::ShowDemandOnlyRewardedVideo)
      .Operation("ShowDemandOnlyInterstitial", &IronManager::ShowDemandOnlyInterstitial)
      .Operation("ShowUIadvertising", &IronManager::ShowUIadvertising);
}

// Restores the static members only. The two timers belong to each object and start at 10 with a
// new manager.
void IronManager::ResetForTests() {
  instanse = nullptr;
  appKey.clear();
  REWARDED_INSTANCE_ID = "0";
  INTERSTITIAL_INSTANCE_ID = "0";
  bFristAd = true;
  IsRewardReady = false;
  countDownTimeDic.clear();
  RewardVideoPlaceId.clear();
  InterstitialAdPlaceId.clear();
  PlayerOperations::ShowAdsHandler = nullptr;
}

}  // namespace bingo
