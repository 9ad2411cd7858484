#include "hall_ui/IronManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/UiHooks.h"
#include "sdk/AdsSdk.h"

namespace bingo {

void IronManager::ShowRewardVideo(std::string placeId) {
  engine::Log::Info("corvane-script: ShowRewardedVideoButtonClicked");
  if (!sdk::Ads::Instance().IsRewardedVideoAvailable()) {
    engine::Log::Info("corvane-script: the SDK has no rewarded video available");
    return;
  }
  bFristAd = false;
  RewardVideoPlaceId = placeId;
  sdk::Ads::Instance().ShowRewardedVideo(placeId);
}

void IronManager::ResetCountDownTime(const std::string& placeId, float time) { countDownTimeDic[placeId] = time; }

void IronManager::ShowUIadvertising() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("WATCH_MORE");
  auto bg = MidCanvasControl::Instance ? MidCanvasControl::Instance->GetBlackBg() : engine::Ref<engine::SceneObject>{};
  if (!prefab || !bg) {
    engine::Log::Error("ShowUIadvertising: no \"WATCH_MORE\" template or no pop-up layer");
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, bg.Get(), engine::Placement::KeepLocal);
  bg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

void IronManager::OnCreate() {
  if (instanse) return;
  instanse = this;
  UiHooks::Current().ShowUIadvertising = [] {
    if (instanse) instanse->ShowUIadvertising();
  };
}

void IronManager::OnDestroy() {
  if (instanse.Get() != this) return;
  instanse = nullptr;
  UiHooks::Current().ShowUIadvertising = nullptr;
}

void IronManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("IronManager")) return;
  registry.Register<IronManager>("IronManager", "Behaviour")
      .Field("countDownTime", &IronManager::countDownTime)
      .Field("CheckAdStateTime", &IronManager::CheckAdStateTime)
      .Operation("ShowRewardVideo", &IronManager::ShowRewardVideo)
      .Operation("ShowUIadvertising", &IronManager::ShowUIadvertising);
}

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
}

}  // namespace bingo
