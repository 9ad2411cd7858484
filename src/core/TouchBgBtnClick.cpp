/*
 * OnStart hooks the tap to the Button on the same object, if there is one; a missing root object,
 * list or bar skips only its own step.
 */
#include "core/TouchBgBtnClick.h"

#include "core/GameManager.h"
#include "engine/ui/Button.h"

namespace bingo {

void TouchBgBtnClick::OnStart() {
  if (auto* button = Object().Get<engine::Button>()) button->onClick.Add(this, [this] { OnClick(); });
}

void TouchBgBtnClick::OnClick() {
  if (auto* root = GameManager::Instance.Get()) root->PlayHallAudio(1, "Click_effect", false);
  if (UIBottomGameList) UIBottomGameList->SetActive(false);
  if (UIBottom) UIBottom->SetActive(true);
}

}  // namespace bingo
