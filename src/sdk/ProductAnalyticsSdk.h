// The product analytics SDK: automatic tracking of app events by flag, the login of an account
// and the distinct id of the device. An empty instance id names the SDK's default instance.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

// Flags of automatic tracking, combined by bitwise or.
enum ProductAnalyticsAutoTrack : int {
  kAutoTrackAppStart = 1,
  kAutoTrackAppEnd = 2,
  kAutoTrackAppCrash = 16,
  kAutoTrackAppInstall = 32,
};

class ProductAnalytics {
 public:
  virtual ~ProductAnalytics() = default;
  virtual void EnableAutoTrack(int flags, std::string_view instanceId) = 0;
  virtual void Login(std::string_view accountId, std::string_view instanceId) = 0;
  virtual std::string DistinctId(std::string_view instanceId) = 0;

  static ProductAnalytics& Instance();
  static void ResetForTests();
};

}  // namespace sdk
