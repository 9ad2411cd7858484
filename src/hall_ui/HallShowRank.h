// The rank-list button of the hall: a tap queues the rank window behind whatever the pop-up queue
// holds, and shows it only when nothing is on screen.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class HallShowRank : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "UI/UIRank/uirank.respak";
  static constexpr const char* kTemplate = "RankUIDisplay";

  void ShowRankList();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
