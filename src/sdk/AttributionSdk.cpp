/*
 * Stands in for the attribution SDK by writing its calls to the call record. Only Version reads
 * the script, and ResetForTests swaps the object that Instance returns.
 */
#include "sdk/AttributionSdk.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

class ScriptedAttribution final : public Attribution {
 public:
  void Init(std::string_view devKey, std::string_view applicationId) override {
    // Registered before anything is written, so later log redaction knows the key; the record
    // itself gets only the mask.
    engine::Log::AddSecret(devKey);
    CallRecord::Append("attribution", "Init", {{"devKey", Masked(devKey)}, {"applicationId", applicationId}});
  }
  void Start() override { CallRecord::Append("attribution", "Start"); }
  void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    CallRecord::Append("attribution", "TrackEvent", {{"name", name}, {"values", values}});
  }
  std::string Version() override {
    // When the script holds a sequence, each call uses up one result.
    return OutcomeOf(Script::Next("attribution.version").value_or("6.3.2"), "6.3.2");
  }
};

std::unique_ptr<Attribution>& Slot() {
  static std::unique_ptr<Attribution> instance = std::make_unique<ScriptedAttribution>();
  return instance;
}

}  // namespace

Attribution& Attribution::Instance() { return *Slot(); }
void Attribution::ResetForTests() { Slot() = std::make_unique<ScriptedAttribution>(); }

}  // namespace sdk
