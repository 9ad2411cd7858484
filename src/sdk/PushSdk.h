// The push-messaging SDK: the dependency check of start-up, and the token-received and
// message-received events. A token may arrive more than once, and change.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

struct PushMessage {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
};

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
  // Tokens and messages are delivered on the main thread, tokens first.
  virtual void Subscribe(std::function<void(const std::string& token)> onTokenReceived,
                         std::function<void(const PushMessage&)> onMessageReceived) = 0;

  static PushMessaging& Instance();
  static void ResetForTests();
};

}  // namespace sdk
