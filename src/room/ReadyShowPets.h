// The pet panel of the ready room: the pets won in the last round (Player::GetPetArrInJieSuan) as
// cards in pages of at most six, shown as one window of the pop-up queue; the list is emptied once
// shown. Full pages pop in, rise and fade away one after another; the last page stays until closed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace engine {
class TemplateAsset;
}

namespace bingo {

class ReadyShowPets : public engine::Behaviour {
 public:
  static constexpr const char* kPetBundle = "UI/UIPet/uipet.respak";
  static constexpr const char* kCardAsset = "PetCard_OBJ";

  // Template of one page, a container for up to six cards.
  engine::Ref<engine::SceneObject> ShowPetModel;
  std::shared_ptr<engine::TemplateAsset> cardPrefab;
  // Position in the pet list of the next pet to put on a card; never reset.
  int32_t start = 0;
  // The pop-up queue's background, taken when the window shows.
  engine::Ref<engine::SceneObject> bg;
  // The panel (frame and close button); under this object while hidden.
  engine::Ref<engine::SceneObject> petModel;
  engine::Ref<engine::Button> closeBtn;
  // Pages made so far, oldest first.
  std::vector<engine::Ref<engine::SceneObject>> showModelArr;
  engine::Sequence sq;

  // The window's show action.
  void ShowPet();
  // One page, and the following ones while more than six pets remain.
  void CreateModel();
  void CreateCardWithId(int32_t petId, engine::SceneObject* showModel,
                        const std::shared_ptr<engine::TemplateAsset>& prefab);
  // A full page's show, pop-in, rise with fades, and removal, appended to sq.
  void AddAnimation(engine::SceneObject* showModel);
  void CloseClick();

  void OnStart() override;

  static void Register();

 protected:
  // Queues the pet window.
  virtual void QueuePetWindow();
  // Where a new page goes.
  virtual engine::SceneObject* PageParent();
};

}  // namespace bingo
