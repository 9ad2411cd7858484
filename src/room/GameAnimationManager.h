// The game scene's queue of UI animation steps: each step starts when the one before it has
// completed. Scripts make a queue, add steps and start it; a JumpScene step leaves for the hall. Steps
// run on unscaled time with a linear ease.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hall_ui/MyAnimationModel.h"

namespace bingo {

// Make it through std::make_shared: a playing step holds its queue until the step completes.
class GameAnimationManager : public std::enable_shared_from_this<GameAnimationManager> {
 public:
  // Steps stay in the list after they have played.
  std::vector<MyAnimationModel::Ptr> GameAnimationModelArr;
  // The step being played, one value for every queue: one queue plays at a time and a start resets it.
  static inline int32_t index = 0;

  // A rolling number is split into one step per value.
  void AddGameAnimation(MyAnimationModel::Ptr model);
  void StartGameAnimation();
  // Plays the step at that position; nothing at or past the end.
  void BegainGameAniWithIndex(int32_t currentIndex);

  static void ResetForTests();

 private:
  void Completed(const MyAnimationModel::Ptr& step);
};

}  // namespace bingo
