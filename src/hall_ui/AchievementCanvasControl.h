// The banner layer on its persistent canvas: the achievement banner, the daily-challenge progress
// strips that drop in from above the screen, and the award window of a day's last challenge.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"

namespace bingo {

class AchievementCanvasControl : public engine::Behaviour {
 public:
  static constexpr const char* kDailyAwardBundle = "UI/UIDailyAward/uidailyaward.respak";
  static inline engine::Ref<AchievementCanvasControl> Instance;

  engine::Ref<engine::SceneObject> AchievementObjModel;
  engine::Ref<engine::Image> leftIconImage;
  engine::Ref<engine::Text> midText;
  engine::Ref<engine::Image> rightIconImage;
  engine::Ref<engine::Text> numText;
  engine::Ref<engine::SceneObject> defaultPos;
  engine::Ref<engine::SceneObject> showPos;
  engine::Ref<engine::SceneObject> showObj;
  static inline std::vector<engine::Ref<engine::SceneObject>> showObjArr;

  // 134: the id waits in Player::achievementArr for the next hall or ready room.
  void UserGetAchievement(const std::shared_ptr<Package>& pack);
  // 158: the day's fifth challenge queues the award window.
  void GetChangleProgressFromDayChangle(const std::shared_ptr<Package>& pack);
  // The banner of the last achievement earned slides in and out; the list is emptied.
  void ShowUserAchievement();
  void ShowDailyProgressWithDownAnimation();
  // The queued action: the award window under the pop-up background.
  void ShowDailyProgressOverAwardWithDownAnimation();
  // Every strip rises to defaultPos in 1 s and is destroyed; showObjArr is emptied at once.
  void HiddenDailyProgressWithUpAnimation();

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  bool registered_ = false;
  engine::Sequence slide_;
};

}  // namespace bingo
