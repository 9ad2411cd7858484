// The usage analytics SDK: usage tracking started with a client id, a channel and a version text,
// stopped and resumed with the application's pause, and the registration of a user.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

enum class UsageUserType { Anonymous, Registered, Social };
enum class UsageUserSex { Unknown, Male, Female };

class UsageAnalytics {
 public:
  virtual ~UsageAnalytics() = default;
  virtual void StartTracking(std::string_view clientId, std::string_view channel, std::string_view version,
                             bool requestPermissions) = 0;
  virtual void StopTracking() = 0;
  virtual void ResumeTracking() = 0;
  virtual bool IsTracking() = 0;
  // The channel given at start; empty before.
  virtual std::string Channel() = 0;
  virtual void RegisterUser(std::string_view userId, UsageUserType type, UsageUserSex sex, int age,
                            std::string_view name) = 0;

  static UsageAnalytics& Instance();
  static void ResetForTests();
};

}  // namespace sdk
