/*
 * Registers the login hint with its object and button references, and with its operations under
 * the names they are called by.
 */
#include "hall_ui/FBLogInTips_ForFriend.h"

#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void FBLogInTips_ForFriend::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes a second call harmless to the registry: a known name is not registered again.
  if (registry.Find("FBLogInTips_ForFriend")) return;
  registry.Register<FBLogInTips_ForFriend>("FBLogInTips_ForFriend", "Behaviour")
      .Field("ShowModel_AfterFBLogin", &FBLogInTips_ForFriend::ShowModel_AfterFBLogin)
      .Field("loginBtn", &FBLogInTips_ForFriend::loginBtn)
      .Operation("OnLoginButton", &FBLogInTips_ForFriend::OnLoginButton)
      .Operation("LogSuccess", &FBLogInTips_ForFriend::LogSuccess);
}

}  // namespace bingo
