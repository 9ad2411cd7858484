// The banner for short hall messages (1026): shown for 2.2 s while its text fades in and both fade
// out; a message that arrives while the banner shows is dropped, not queued.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Package.h"

namespace bingo {

class ShowHalloweenMsg : public engine::Behaviour {
 public:
  static constexpr float kFadeIn = 2.0f;
  static constexpr float kFadeOut = 0.2f;
  static constexpr float kBannerAlpha = 0.6f;

  engine::Ref<engine::SceneObject> MsgModel;
  engine::Ref<engine::Text> ShowText;

  // Handler of 1026.
  void ShowMsg(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
