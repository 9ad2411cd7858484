// The count-down text of the free-bonus count-down button: shown while the count-down runs, always
// rewritten as hours:minutes:seconds.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace bingo {

class ShowActiveAwardTime : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timeText;

  void OnFrame() override;

  static void Register();
};

}  // namespace bingo
