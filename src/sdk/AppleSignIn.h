// Sign in with Apple: one login call whose answer carries the credential state, the user's facts
// and an error text. Answers arrive on the main thread in a later frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class AppleCredentialState { Revoked, Authorized, NotFound };

// The platform's estimate of whether the account belongs to a real person.
enum class AppleUserDetectionStatus { Unsupported, Unknown, LikelyReal };

struct AppleUserInfo {
  std::string userId;
  std::string email;
  std::string displayName;
  std::string idToken;  // a secret: registered with the log when issued
  std::optional<std::string> error;
  AppleUserDetectionStatus userDetectionStatus = AppleUserDetectionStatus::Unsupported;
};

struct AppleLoginResult {
  AppleCredentialState state = AppleCredentialState::NotFound;
  AppleUserInfo userInfo;
  // Present (possibly empty) when the sign-in failed or was cancelled.
  std::optional<std::string> error;
};

class AppleSignIn {
 public:
  virtual ~AppleSignIn() = default;
  virtual void Login(std::function<void(const AppleLoginResult&)> answer) = 0;

  static AppleSignIn& Instance();
  static void ResetForTests();
};

}  // namespace sdk
