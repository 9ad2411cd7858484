// The UI animation sequencer: process-wide step queues played one step after another, each step one
// tween and the next step starting when it completes. Queue 1 and queue 2 are shared by every caller;
// a OneLineAnimationPlay step plays its own list beside the list that started it.
//
// Every tween but the pop-in runs on unscaled time with a linear ease. A start of a queue from outside
// supersedes the earlier run of that queue: its current step still completes, but it plays no further
// position. A step that acts on an object whose object is missing or gone only waits its time.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "hall_ui/MyAnimationModel.h"

namespace engine {
class AnimationPlayer;
}

namespace bingo {

class AnimationManager {
 public:
  static inline int32_t targetDis = 50;
  // The object named "Canvas", looked up on first use and again by StartAnimation when it is gone.
  static inline engine::Ref<engine::SceneObject> waitObj;
  static inline int32_t index = 0;
  // The position queue 2 plays.
  static inline int32_t index2 = 0;
  static inline std::vector<MyAnimationModel::Ptr> AnimationModelArr;
  static inline std::vector<MyAnimationModel::Ptr> AnimationModelArr2;

  // Queue 1; a rolling number is expanded with threshold targetDis.
  static void AddAnimation(MyAnimationModel::Ptr model);
  // Queue 2; a rolling number shows every number (at most 10,000 steps after one jump).
  static void AddAnimation2(MyAnimationModel::Ptr model);
  // Plays queue 1 from its first step; an empty queue shows the toast the callers look for.
  static void StartAnimation();
  static void StartAnimation2();
  static void BegainWithIndex(int32_t position);
  static void BegainWithIndex2(int32_t position);
  // Plays any list from a position, as a run of its own.
  static void BeginAnimationWithArrAndIndex(std::shared_ptr<std::vector<MyAnimationModel::Ptr>> list,
                                            int32_t position);
  // Starts the step's effects and returns its tween; an empty tween when the step ends the run.
  static engine::Tween SwitchWithModel(const MyAnimationModel::Ptr& model);
  // Fades every graphic of the object and below to the step's alpha over its time, with the tween
  // library's default settings.
  static void FadeCloseMenu(engine::SceneObject* obj, const MyAnimationModel::Ptr& model);
  // A 10 x 10 image of that colour at the world position, under the object named "Canvas".
  static void TestToCreatePoint(engine::Vector3 position, engine::Color color);

  static void ResetForTests();
};

// Placed on animated objects; its operations are called by name from events of the animation clips.
class Animators : public engine::Behaviour {
 public:
  engine::Ref<engine::AnimationPlayer> animator;

  void DestroyAnimator();
  void Switchover();

  void OnCreate() override;

  static void Register();
};

}  // namespace bingo
