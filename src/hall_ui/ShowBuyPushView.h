// The hall's sales push: on some arrivals in the hall it queues one offer chosen at random (a
// recommended system button, the shop, or the shop's offer window). It never shows the queue itself:
// the hall's arrival does.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class ShowBuyPushView : public engine::Behaviour {
 public:
  static constexpr int kPushChance = 70;  // out of 100

  void HandlePush();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
