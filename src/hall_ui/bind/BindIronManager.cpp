// IronManager: every public operation and static of the ad manager; the cool-down table is live.
#include "hall_ui/IronManager.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

void BindIronManager(Bindings& b) {
  using I = IronManager;
  b.Class<I, engine::Behaviour>("IronManager")
      .StaticProperty("instanse", [] { return I::instanse; })
      .StaticField("appKey", &I::appKey)
      .StaticField("REWARDED_INSTANCE_ID", &I::REWARDED_INSTANCE_ID)
      .StaticField("INTERSTITIAL_INSTANCE_ID", &I::INTERSTITIAL_INSTANCE_ID)
      .StaticField("bFristAd", &I::bFristAd)
      .StaticField("IsRewardReady", &I::IsRewardReady)
      .StaticField("countDownTimeDic", &I::countDownTimeDic)
      .StaticField("RewardVideoPlaceId", &I::RewardVideoPlaceId)
      .StaticField("InterstitialAdPlaceId", &I::InterstitialAdPlaceId)
      .Property("countDownTime", &I::countDownTime)
      .Property("CheckAdStateTime", &I::CheckAdStateTime)
      .Method("CheckIsRewardVideoReady", &I::CheckIsRewardVideoReady)
      .Method("CheckRewardAdStateWithTimer", &I::CheckRewardAdStateWithTimer)
      .Method("ShowRewardVideo", &I::ShowRewardVideo)
      .Method("ResetCountDownTime", &I::ResetCountDownTime)
      .Method("CheckCountDownTimeAllowShow", &I::CheckCountDownTimeAllowShow)
      .Method("showInterstitialAd", &I::showInterstitialAd)
      .Method("checkIsInterstitialReady", &I::checkIsInterstitialReady)
      .Method("LoadInterstitialButtonClicked", &I::LoadInterstitialButtonClicked)
      .Method("LoadDemandOnlyRewardedVideo", &I::LoadDemandOnlyRewardedVideo)
      .Method("LoadDemandOnlyInterstitial", &I::LoadDemandOnlyInterstitial)
      .Method("ShowDemandOnlyRewardedVideo", &I::ShowDemandOnlyRewardedVideo)
      .Method("ShowDemandOnlyInterstitial", &I::ShowDemandOnlyInterstitial)
      .Method("ShowUIadvertising", &I::ShowUIadvertising);
}

}  // namespace bingo::bind
