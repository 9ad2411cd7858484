// Switches the ready room's lower half between the card panel and the room-information panel with one
// button on each.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace bingo {

class ReadyDetailControl : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> UICardChoose;
  engine::Ref<engine::SceneObject> UIRoomInformation;
  engine::Ref<engine::Button> CardChooseDetailBtn;
  engine::Ref<engine::Button> RoomInformationDetailBtn;
  engine::Ref<engine::SceneObject> selectCardModel;

  // From the card panel to the room-information panel.
  void CardChooseDetailBtnClick();
  // Back from the room-information panel to the card panel.
  void RoomInformationDetailBtnClick();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
