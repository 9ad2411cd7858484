// The count-down text of the free-bonus count-down button: shown while the count-down runs, written as
// hours:minutes:seconds. The text only changes with the whole second, so it is formatted again only
// then (or when something else wrote over it), not on every frame.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace bingo {

class ShowActiveAwardTime : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timeText;

  void OnFrame() override;

  static void Register();

 private:
  int64_t shownSeconds_ = std::numeric_limits<int64_t>::min();
  std::string shownText_;
};

}  // namespace bingo
