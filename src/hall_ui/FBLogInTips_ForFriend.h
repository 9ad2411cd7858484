// The login hint of the friends window. Its behaviour is not built yet: both operations are empty.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace bingo {

class FBLogInTips_ForFriend : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> ShowModel_AfterFBLogin;
  engine::Ref<engine::Button> loginBtn;

  void OnLoginButton() {}
  void LogSuccess() {}

  static void Register();
};

}  // namespace bingo
