// The backdrop behind the level map: background pages "HallBg" 1, 2, 3... side by side in a scroll
// view of their own, moved with the point strip every frame, the next page added whenever the
// backdrop's right end comes into view.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/ScrollPanel.h"

namespace bingo {

class BgScrollControl : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollPanel> hallPointScroll;
  engine::Ref<engine::ScrollPanel> bgScroll;
  std::shared_ptr<engine::Bundle> assetBundle;
  bool hasFindBgImage = true;
  bool isBegainLoadNextMap = false;
  bool isReadyAB = false;
  float totalScrollWid = 0;

  engine::Routine LoadAB();
  void AddBgImage();

  void OnStart() override;
  void OnFrame() override;

  static void Register();
};

}  // namespace bingo
