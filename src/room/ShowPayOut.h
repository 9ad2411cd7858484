// The ready room's pay-out panel: for one card at the chosen bet multiple, what it costs in tickets,
// what it earns in experience or score points, and how many pieces of the level's picture the player
// holds. It redraws on local event 1012, which the multiple buttons push.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"

namespace bingo {

class ShowPayOut : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> expText;
  engine::Ref<engine::Text> picText;
  engine::Ref<engine::Image> expOrScoreImage;

  // Each text whose inputs are missing from the tables keeps its value; an error line names what is
  // missing.
  void ShowUI();
  void PayOutChange(const std::shared_ptr<Package>& pack);  // 1012

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
