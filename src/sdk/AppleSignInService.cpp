/*
 * Passes a login on to the Apple sign-in instance and lets its answer through only while the
 * component is alive.
 */
#include "sdk/AppleSignInService.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/ComponentRegistry.h"

namespace sdk {

void AppleSignInService::Login(std::function<void(const AppleLoginResult&)> answer) {
  AppleSignIn::Instance().Login([self = engine::Ref<AppleSignInService>(this),
                                 answer = std::move(answer)](const AppleLoginResult& result) {
    // Covers both a reference that has become null and an object that is marked for destruction
    // but still there.
    if (!self || self->IsMarkedForDestroy()) {
      engine::Log::Info("AppleSignInService: answer after the service was destroyed, dropped");
      return;
    }
    if (answer) answer(result);
  });
}

void AppleSignInService::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("AppleSignInService")) return;
  registry.Register<AppleSignInService>("AppleSignInService", "Component");
}

}  // namespace sdk
