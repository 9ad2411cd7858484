// Turns the button it sits on into a Sign in with Apple: the answer logs in with the Apple user id
// as the account id and the display name as the name. No busy overlay and no guard against repeated
// taps; nothing goes to the preference store, and the identity token is kept by the hall connection
// in memory only, as the credential of this login and of the re-login after a reconnect.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "sdk/AppleSignIn.h"
#include "sdk/AppleSignInService.h"

namespace bingo {

class AppleLoginBtnControl : public engine::Behaviour {
 public:
  void AppleLoginClick();
  void OnAppleLogin(const sdk::AppleLoginResult& result);

  void OnStart() override;

  // This type and the Apple sign-in service it adds. Idempotent.
  static void Register();

 private:
  engine::Ref<sdk::AppleSignInService> service_;
};

}  // namespace bingo
