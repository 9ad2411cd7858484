/*
 * Answers Apple logins from the script of results. Login records the call, takes the next
 * "apple.login" result, shapes it into an AppleLoginResult and posts the answer to the main
 * thread, so the caller gets it after Login has returned. Slot holds the one implementation that
 * Instance hands out and ResetForTests replaces.
 */
#include "sdk/AppleSignIn.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

AppleUserDetectionStatus DetectionOf(const std::string& text) {
  if (text == "likelyReal") return AppleUserDetectionStatus::LikelyReal;
  if (text == "unknown") return AppleUserDetectionStatus::Unknown;
  return AppleUserDetectionStatus::Unsupported;
}

class ScriptedAppleSignIn final : public AppleSignIn {
 public:
  void Login(std::function<void(const AppleLoginResult&)> answer) override {
    CallRecord::Append("apple", "Login");
    // With no result scripted, or none left, the login counts as cancelled.
    auto result = Script::Next("apple.login").value_or("cancel");
    std::string outcome = OutcomeOf(result, "cancel");
    AppleLoginResult login;
    if (outcome == "success") {
      login.state = AppleCredentialState::Authorized;
      login.userInfo.userId = TextOf(result, "userId", "000001.stand-in.apple");
      login.userInfo.email = TextOf(result, "email");
      login.userInfo.displayName = TextOf(result, "displayName");
      // The default token is built from userId, so userId must be filled in first.
      login.userInfo.idToken = TextOf(result, "idToken", DevelopmentIdentityToken(login.userInfo.userId));
      login.userInfo.userDetectionStatus = DetectionOf(TextOf(result, "userDetectionStatus", "likelyReal"));
      engine::Log::AddSecret(login.userInfo.idToken);
    } else {
      // The platform reports a cancel as an error like any other failure.
      std::string error = TextOf(result, "error", outcome == "cancel" ? "The user canceled the authorization" : "");
      login.error = error;
      login.userInfo.error = error;
      // Any other failed outcome leaves the state at NotFound. A "revoked" result without an error
      // text still gets an error, present but empty.
      if (outcome == "revoked") login.state = AppleCredentialState::Revoked;
    }
    Deliver([answer = std::move(answer), login = std::move(login)] {
      if (answer) answer(login);
    });
  }
};

std::unique_ptr<AppleSignIn>& Slot() {
  static std::unique_ptr<AppleSignIn> instance = std::make_unique<ScriptedAppleSignIn>();
  return instance;
}

}  // namespace

AppleSignIn& AppleSignIn::Instance() { return *Slot(); }
void AppleSignIn::ResetForTests() { Slot() = std::make_unique<ScriptedAppleSignIn>(); }

}  // namespace sdk
