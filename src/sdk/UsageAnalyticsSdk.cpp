/*
 * Provides the process's UsageAnalytics as an in-process object that sends nothing itself: the
 * tracking and registration calls are written to CallRecord, and the channel and two flags are
 * kept for the queries. Resuming depends on an earlier start.
 */
#include "sdk/UsageAnalyticsSdk.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

// The return after the switch serves a value outside the enumerators, which a cast can produce.
const char* TypeName(UsageUserType type) {
  switch (type) {
    case UsageUserType::Anonymous: return "anonymous";
    case UsageUserType::Registered: return "registered";
    case UsageUserType::Social: return "social";
  }
  return "anonymous";
}

const char* SexName(UsageUserSex sex) {
  switch (sex) {
    case UsageUserSex::Unknown: return "unknown";
    case UsageUserSex::Male: return "male";
    case UsageUserSex::Female: return "female";
  }
  return "unknown";
}

class ScriptedUsageAnalytics final : public UsageAnalytics {
 public:
  void StartTracking(std::string_view clientId, std::string_view channel, std::string_view version,
                     bool requestPermissions) override {
    // The id is registered as a secret before anything is recorded, and the record gets its masked
    // form.
    engine::Log::AddSecret(clientId);
    CallRecord::Append("usageAnalytics", "StartTracking",
                       {{"clientId", Masked(clientId)},
                        {"channel", channel},
                        {"version", version},
                        {"requestPermissions", requestPermissions}});
    channel_ = channel;
    started_ = true;
    tracking_ = true;
  }
  void StopTracking() override {
    CallRecord::Append("usageAnalytics", "StopTracking");
    tracking_ = false;
  }
  void ResumeTracking() override {
    CallRecord::Append("usageAnalytics", "ResumeTracking");
    // Before any StartTracking this leaves tracking off, so a resume from the application's pause
    // cannot begin tracking by itself.
    tracking_ = started_;
  }
  bool IsTracking() override { return tracking_; }
  std::string Channel() override { return channel_; }
  void RegisterUser(std::string_view userId, UsageUserType type, UsageUserSex sex, int age,
                    std::string_view name) override {
    CallRecord::Append("usageAnalytics", "RegisterUser",
                       {{"userId", userId}, {"type", TypeName(type)}, {"sex", SexName(sex)}, {"age", age},
                        {"name", name}});
  }

 private:
  std::string channel_;
  // Stays true through StopTracking, which is what lets a later resume turn tracking on again.
  bool started_ = false;
  bool tracking_ = false;
};

// Returns the pointer by reference so that ResetForTests can replace the object.
std::unique_ptr<UsageAnalytics>& Slot() {
  static std::unique_ptr<UsageAnalytics> instance = std::make_unique<ScriptedUsageAnalytics>();
  return instance;
}

}  // namespace

UsageAnalytics& UsageAnalytics::Instance() { return *Slot(); }
// Destroys the old object, so a reference taken from Instance() earlier must not be used
// afterwards.
void UsageAnalytics::ResetForTests() { Slot() = std::make_unique<ScriptedUsageAnalytics>(); }

}  // namespace sdk
