// The rewarded-video button of the hall and the ready room: shown while the scene's placement is off
// its cool-down and the last readiness poll found a video (or kept as it is in other scenes), and a
// tap shows the video of the scene's placement.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Package.h"

namespace bingo {

class HallAdsControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::SceneObject> AdBtn;

  // 157: the rewarded videos left today.
  void AdsVideoNumRet(const std::shared_ptr<Package>& pack);
  void BtnClick();

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
