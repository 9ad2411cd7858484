/*
 * Runs the friends window by switching its pages and tab highlights on and off. OnStart picks the
 * opening state from Player::isFBLogin, and the three tab operations then go through ShowPage,
 * which keeps one tab's page and highlight active. The social login passes through the root
 * GameManager: OnButtonFacebook leaves a callback there, and FBLoginSuccess swaps the page and
 * empties the slot again. Closing the window tells MidCanvasControl to go on with its queue.
 */
#include "hall_ui/UIFriends.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"

namespace bingo {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void ClickSound() { hall_links::PlayHallAudio(1, "Click_effect", false); }

}  // namespace

void UIFriends::OnStart() {
  if (MidCanvasControl::Instance) getBG = MidCanvasControl::Instance->GetBlackBg();
  // A guest gets the friends page alone through ShowPage. For a logged-in player only the
  // highlights are set below, and the pages' active states are left untouched.
  if (!Player::isFBLogin) {
    ShowPage(friends.Get(), button_a.Get());
    return;
  }
  // A logged-in player sees the pages as the template stacks them (the friends page drawn on top).
  SetActive(button_a, true);
  SetActive(button_b, false);
  SetActive(button_c, false);
  isConnect = true;
}

void UIFriends::ShowPage(engine::SceneObject* page, engine::SceneObject* highlight) {
  // Pages are matched by address: with send passed in, friends and collect go off and send goes
  // on. An unbound Ref is skipped by SetActive.
  for (const auto* each : {&friends, &send, &collect}) SetActive(*each, each->Get() == page);
  for (const auto* each : {&button_a, &button_b, &button_c}) SetActive(*each, each->Get() == highlight);
}

void UIFriends::OnButton_A() {
  ClickSound();
  ShowPage(friends.Get(), button_a.Get());
}

void UIFriends::OnButton_B() {
  ClickSound();
  ShowPage(send.Get(), button_b.Get());
}

void UIFriends::OnButton_C() {
  ClickSound();
  ShowPage(collect.Get(), button_c.Get());
}

void UIFriends::OnButtonFacebook() {
  ClickSound();
  GameManager* root = GameManager::Instance.Get();
  if (!root) {
    engine::Log::Error("UIFriends: no root object, no social login");
    return;
  }
  root->TouristFaceBookLoginClick();
  root->TouristFaceBookLoginSuccessCallBack = [window = engine::Ref<UIFriends>(this)] {
    // The second test covers a window that is already marked for destruction but whose Ref still
    // resolves.
    if (window && !window->IsMarkedForDestroy()) window->FBLoginSuccess();
  };
}

void UIFriends::FBLoginSuccess() {
  isConnect = true;
  engine::Log::Info("Facebook");
  SetActive(friends, false);
  SetActive(collect, true);
  if (GameManager::Instance) GameManager::Instance->TouristFaceBookLoginSuccessCallBack = nullptr;
}

void UIFriends::OnButton_X() {
  ClickSound();
  // getBG is empty when there was no MidCanvasControl at start, and then there is no background to
  // switch off.
  if (getBG) getBG->SetActive(false);
  engine::Destroy(&Object());
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void UIFriends::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call finds the name and returns, so the class is registered once.
  if (registry.Find("UIFriends")) return;
  registry.Register<UIFriends>("UIFriends", "Behaviour")
      .Field("button_a", &UIFriends::button_a)
      .Field("button_b", &UIFriends::button_b)
      .Field("button_c", &UIFriends::button_c)
      .Field("friends", &UIFriends::friends)
      .Field("send", &UIFriends::send)
      .Field("collect", &UIFriends::collect)
      .Field("isConnect", &UIFriends::isConnect)
      .Field("getBG", &UIFriends::getBG)
      .Operation("OnButton_A", &UIFriends::OnButton_A)
      .Operation("OnButton_B", &UIFriends::OnButton_B)
      .Operation("OnButton_C", &UIFriends::OnButton_C)
      .Operation("OnButtonFacebook", &UIFriends::OnButtonFacebook)
      .Operation("OnButton_X", &UIFriends::OnButton_X)
      .Operation("FBLoginSuccess", &UIFriends::FBLoginSuccess);
}

}  // namespace bingo
