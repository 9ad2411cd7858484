// IronManager: rewarded videos, cool-downs and the watch-more window.
#include "hall_ui/IronManager.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindIronManager(Bindings& b) {
  b.Class<IronManager, engine::Behaviour>("IronManager")
      .StaticProperty("instanse", [] { return IronManager::instanse; })
      .StaticField("bFristAd", &IronManager::bFristAd)
      .StaticField("IsRewardReady", &IronManager::IsRewardReady)
      .StaticField("RewardVideoPlaceId", &IronManager::RewardVideoPlaceId)
      .StaticField("InterstitialAdPlaceId", &IronManager::InterstitialAdPlaceId)
      .Property("countDownTime", &IronManager::countDownTime)
      .Method("ShowRewardVideo", &IronManager::ShowRewardVideo)
      .Method("ResetCountDownTime", &IronManager::ResetCountDownTime)
      .Method("ShowUIadvertising", &IronManager::ShowUIadvertising);
}

}  // namespace bingo::bind
