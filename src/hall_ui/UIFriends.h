// The friends window: three tabbed pages (friends, send gifts, collect gifts) and a social login for a
// player who is not logged in socially. Its buttons are bound in its template to the named operations.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

class UIFriends : public engine::Behaviour {
 public:
  // Highlights of the three tabs.
  engine::Ref<engine::SceneObject> button_a;
  engine::Ref<engine::SceneObject> button_b;
  engine::Ref<engine::SceneObject> button_c;
  // The three pages.
  engine::Ref<engine::SceneObject> friends;
  engine::Ref<engine::SceneObject> send;
  engine::Ref<engine::SceneObject> collect;
  bool isConnect = false;
  // The pop-up queue's dimmed background, kept when the window starts.
  engine::Ref<engine::SceneObject> getBG;

  void OnButton_A();
  void OnButton_B();
  void OnButton_C();
  // Starts the root object's social login with FBLoginSuccess as its success action; the action holds
  // the window weakly and does nothing once the window has closed.
  void OnButtonFacebook();
  void OnButton_X();
  // The success action: the collect page replaces the friends page.
  void FBLoginSuccess();

  void OnStart() override;

  static void Register();

 private:
  void ShowPage(engine::SceneObject* page, engine::SceneObject* highlight);
};

}  // namespace bingo
