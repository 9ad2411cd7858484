/*
 * Takes the player from the ready room to the hall through GameManager when the back button is
 * pressed.
 */
#include "room/BackToHall.h"

#include "core/GameManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void BackToHall::OnStart() {
  if (backBtn) backBtn->onClick.Add(this, [this] { BtnClick(); });
}

void BackToHall::BtnClick() {
  // Without a game manager the press does nothing, not even the sound.
  if (!GameManager::Instance) return;
  GameManager::Instance->PlayHallAudio(1, "Click_effect", false);
  GameManager::Instance->BackToHall();
}

void BackToHall::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second call finds the name and leaves the first registration alone.
  if (registry.Find("BackToHall")) return;
  registry.Register<BackToHall>("BackToHall", "Behaviour")
      .Field("backBtn", &BackToHall::backBtn)
      .Operation("BtnClick", &BackToHall::BtnClick);
}

}  // namespace bingo
