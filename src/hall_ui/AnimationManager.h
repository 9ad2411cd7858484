// The UI animation sequencer: process-wide step queues played one step after another, each step
// starting when the previous one has completed. Steps wait their time on unscaled time and then
// take their end state.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "hall_ui/MyAnimationModel.h"

namespace bingo {

class AnimationManager {
 public:
  static inline int32_t targetDis = 50;
  static inline int32_t index = 0;
  static inline int32_t index2 = 0;
  static inline std::vector<MyAnimationModel::Ptr> AnimationModelArr;

  static void AddAnimation(MyAnimationModel::Ptr model);
  // Plays queue 1 from its first step; an empty queue shows the toast the callers look for.
  static void StartAnimation();
  static void BegainWithIndex(int32_t position);
  // Plays any list from a position.
  static void BeginAnimationWithArrAndIndex(std::shared_ptr<std::vector<MyAnimationModel::Ptr>> list,
                                            int32_t position);

  static void ResetForTests();
};

}  // namespace bingo
