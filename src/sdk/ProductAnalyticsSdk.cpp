/*
 * Writes product analytics calls to the call record and supplies a distinct id for the device. The
 * id is the only state kept, and it lasts until ResetForTests replaces the instance.
 */
#include "sdk/ProductAnalyticsSdk.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Random.h"
#include "engine/platform/Settings.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

class ScriptedProductAnalytics final : public ProductAnalytics {
 public:
  void EnableAutoTrack(int flags, std::string_view instanceId) override {
    // The app id comes from the settings, not from the caller, and is recorded masked.
    CallRecord::Append("productAnalytics", "EnableAutoTrack",
                       {{"flags", flags},
                        {"instanceId", instanceId},
                        {"appId", Masked(engine::Settings::Current().productAnalyticsAppId)}});
  }
  void Login(std::string_view accountId, std::string_view instanceId) override {
    CallRecord::Append("productAnalytics", "Login", {{"accountId", accountId}, {"instanceId", instanceId}});
  }
  // Stable for the run, as the SDK keeps it for the installation.
  std::string DistinctId(std::string_view) override {
    // Once an id is found it is kept, so later calls take nothing more from the script, whichever
    // instance id they name. A result that yields no text leaves it empty, and the next call asks
    // again.
    if (distinctId_.empty()) {
      distinctId_ = OutcomeOf(Script::Next("productAnalytics.distinctId").value_or(engine::Guid::New()), "");
    }
    return distinctId_;
  }

 private:
  std::string distinctId_;
};

std::unique_ptr<ProductAnalytics>& Slot() {
  static std::unique_ptr<ProductAnalytics> instance = std::make_unique<ScriptedProductAnalytics>();
  return instance;
}

}  // namespace

ProductAnalytics& ProductAnalytics::Instance() { return *Slot(); }
void ProductAnalytics::ResetForTests() { Slot() = std::make_unique<ScriptedProductAnalytics>(); }

}  // namespace sdk
