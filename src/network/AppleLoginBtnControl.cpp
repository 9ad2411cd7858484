/*
 * Runs a Sign in with Apple from a button click and passes the result to the hall login. OnStart
 * adds the service to the same object, a click starts the request, and the callback leads to
 * OnAppleLogin.
 */
#include "network/AppleLoginBtnControl.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "network/NetLobby.h"
#include "network/Player.h"

namespace bingo {

void AppleLoginBtnControl::OnStart() {
  service_ = Object().Add<sdk::AppleSignInService>();
  if (auto* button = Object().Get<engine::Button>()) button->onClick.Add(this, [this] { AppleLoginClick(); });
}

void AppleLoginBtnControl::AppleLoginClick() {
  if (!service_) {
    engine::Log::Error("AppleLoginBtnControl: no Apple sign-in service");
    return;
  }
  // The answer may come after the component is gone. The callback therefore holds a Ref and drops
  // the answer when the object is dead or marked for destruction.
  service_->Login([self = engine::Ref<AppleLoginBtnControl>(this)](const sdk::AppleLoginResult& result) {
    if (self && !self->IsMarkedForDestroy()) self->OnAppleLogin(result);
  });
}

void AppleLoginBtnControl::OnAppleLogin(const sdk::AppleLoginResult& result) {
  engine::Log::Info("Sign in with Apple completed");
  // Present, even empty, means the sign-in failed or was cancelled.
  if (result.error) {
    engine::Log::Info("Sign in with Apple error: " + *result.error);
    return;
  }
  const sdk::AppleUserInfo& user = result.userInfo;
  engine::Log::Info("Sign in with Apple userId:" + user.userId + "  displayName:" + user.displayName);
  Player::isAppleIdLogin = true;
  // Stored before the send, which is not given the identity token as an argument. With no hall
  // connection the sign-in stays stored and nothing is sent.
  NetLobby::SetAppleSignIn(user.userId, user.displayName, user.idToken);
  if (NetLobby::Instance) NetLobby::Instance->SendLoginMessageToServer(user.userId, user.displayName);
}

void AppleLoginBtnControl::Register() {
  // Stands before the early return, so the service is registered even when this type already is.
  sdk::AppleSignInService::Register();
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("AppleLoginBtnControl")) return;
  registry.Register<AppleLoginBtnControl>("AppleLoginBtnControl", "Behaviour")
      .Operation("AppleLoginClick", &AppleLoginBtnControl::AppleLoginClick);
}

}  // namespace bingo
