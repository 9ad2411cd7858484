// The collected-picture counter of the hall's top bar (and of the ready room): the number of levels
// whose picture is complete in the hall, the current level's pieces over its picture size in the ready
// room. Its background button opens the picture window directly under the pop-up background.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "network/Package.h"

namespace bingo {

class HallShowTopPic : public engine::Behaviour {
 public:
  static constexpr double kFirstShowDelay = 0.04;
  static constexpr const char* kBundlePath = "UI/UIUserInfo/uiuserinfo.respak";

  engine::Ref<engine::Text> NumText;
  engine::Ref<engine::Button> BgBtn;

  void ShowNumStr();
  void ShowPicView();
  // Handler of 1038.
  void RefreshTopPicNum(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  engine::Routine ShowLater();
  bool registered_ = false;
};

}  // namespace bingo
