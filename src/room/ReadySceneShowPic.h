// The ready room's picture counter (pieces of the level's picture owned / pieces in it) and the
// button that opens the card-details window.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace bingo {

class ReadySceneShowPic : public engine::Behaviour {
 public:
  static constexpr const char* kDetailsBundle = "UI/UIUserInfo/uiuserinfo.respak";
  static constexpr const char* kDetailsWindow = "CardDetials";

  engine::Ref<engine::Button> showBtn;
  engine::Ref<engine::Text> numberText;

  // Queues the card-details window.
  void BtnClick();
  // The window's show action.
  void ShowBtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
