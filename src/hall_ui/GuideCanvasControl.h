// The tutorial guide layer on its persistent canvas: the mask with its hole over a target, the guide
// character and its speech bubble. Guide steps of the hall, the room and the scripts drive it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

class GuideCanvasControl : public engine::Behaviour {
 public:
  static inline engine::Ref<GuideCanvasControl> Instance;

  engine::Ref<engine::SceneObject> blackBg;
  engine::Ref<engine::SceneObject> NPCModel;
  engine::Ref<engine::SceneObject> NPCSayKuangImage;
  engine::Ref<engine::SceneObject> SayText;
  engine::Ref<engine::SceneObject> NPCPos0;
  engine::Ref<engine::SceneObject> NPCPos1;
  engine::Ref<engine::SceneObject> NPCPos2;
  engine::Ref<engine::SceneObject> NPCPos4;
  engine::Ref<engine::SceneObject> NPCPos5;
  bool isReadyToClickNext = true;

  engine::Ref<engine::SceneObject> GetBlackBg() const { return blackBg; }
  // The target belongs to the mask's Guide (one is added to a mask that has none). A null target is
  // ignored; the hole follows the target the next time the mask shows.
  void SetTarget(engine::SceneObject* target);
  // The mask's target; null once it is gone.
  engine::SceneObject* GetTarget() const;
  void HiddenAndResetNpcModelPos();

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
