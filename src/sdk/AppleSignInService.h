// The Apple sign-in service as a component of the button's object: a login through it answers only
// while the component lives, so an answer after its screen has gone reaches nobody.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "sdk/AppleSignIn.h"

namespace sdk {

class AppleSignInService : public engine::Component {
 public:
  // Forwards to AppleSignIn::Instance(); the answer is dropped (one log line) when this component has
  // died before it arrives.
  void Login(std::function<void(const AppleLoginResult&)> answer);

  // Idempotent.
  static void Register();
};

}  // namespace sdk
