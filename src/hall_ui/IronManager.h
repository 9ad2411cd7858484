// The bridge to the ad mediation SDK: rewarded videos at named placements, the cool-down table and
// the watch-more window that reply 274 queues.
#pragma once

#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"

namespace bingo {

class IronManager : public engine::Behaviour {
 public:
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

  // The cool-down table is not touched here; the callers set it.
  void ShowRewardVideo(std::string placeId);
  void ResetCountDownTime(const std::string& placeId, float time);
  // The watch-more window under the pop-up layer's background.
  void ShowUIadvertising();

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
