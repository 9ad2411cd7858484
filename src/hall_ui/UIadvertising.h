// The watch-more window that follows a rewarded video of the hall, the ready room or the daily
// video: whether another video can be watched today, and the ad manager's count-down.
#pragma once

#include <memory>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"

namespace bingo {

class UIadvertising : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> getBG;
  engine::Ref<engine::SceneObject> Image_WATCH;
  bool isWatch = true;
  engine::Ref<engine::Image> watchMore;
  engine::Ref<engine::Text> Text_time;
  engine::Color watchMoreColor{1, 1, 1, 1};
  bool isTime = false;
  engine::Ref<engine::SceneObject> GrayBg;
  float time_1 = 10;

  // 157: the videos left today; the window closes and the queue goes on.
  void Command_AdsVideoNum(const std::shared_ptr<Package>& pack);
  void OnSoundButton_Watch();
  void OnSoundButton_COllect();
  // The friends window under the pop-up background.
  void ShowUIadvertising();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void CloseWindow();
  bool registered_ = false;
};

}  // namespace bingo
