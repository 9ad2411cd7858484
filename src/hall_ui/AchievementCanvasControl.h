// The banner layer on its persistent canvas: the achievement banner and the daily-challenge
// progress strips that drop in from above the screen.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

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

  void ShowUserAchievement();
  void ShowDailyProgressWithDownAnimation();

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
