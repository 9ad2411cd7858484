/*
 * Plays the push SDK from the script: a dependency status, and the tokens and messages of a
 * subscription. Each method records its call, turns scripted JSON into typed values and queues one
 * callback per value through Deliver. The queued answers hold the callbacks, not the instance, so
 * a subscription brings only what is at hand when Subscribe is called.
 */
#include "sdk/PushSdk.h"

#include <array>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Settings.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

// Read in both directions, by StatusOf and by DependencyStatusName, so a new status needs a row
// here and a larger array size; without a row its name comes out as "UnavailableOther".
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// Names must match exactly, case included.
DependencyStatus StatusOf(const std::string& name) {
  for (const auto& [status, text] : kStatusNames) {
    if (text == name) return status;
  }
  return DependencyStatus::UnavailableOther;
}

class ScriptedPushMessaging final : public PushMessaging {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
    CallRecord::Append("push", "CheckAndFixDependencies");
    auto result = Script::Next("push.dependencies").value_or("Available");
    // No script means Available, but a scripted value with no outcome text, such as a number,
    // means UnavailableOther.
    DependencyStatus status = StatusOf(OutcomeOf(result, "UnavailableOther"));
    Deliver([answer = std::move(answer), status] {
      if (answer) answer(status);
    });
  }

  void Subscribe(std::function<void(const std::string&)> onTokenReceived,
                 std::function<void(const PushMessage&)> onMessageReceived) override {
    CallRecord::Append("push", "Subscribe", {{"senderId", engine::Settings::Current().pushSenderId}});
    // Without a script the device registers once, as a real one does on its first start.
    auto tokens = Script::Rest("push.tokens").value_or(std::vector<Json>{"stand-in-push-token-" + engine::Guid::New()});
    // Rest uses up a sequence, so a second Subscribe finds an empty list and issues no token,
    // while an unscripted one gets a new default token each time.
    for (const Json& token : tokens) {
      if (!token.is_string()) continue;
      std::string text = token.get<std::string>();
      engine::Log::AddSecret(text);
      // The callback is copied, not moved, because the next token needs it too.
      Deliver([onTokenReceived, text] {
        if (onTokenReceived) onTokenReceived(text);
      });
    }
    // Queued after the tokens to keep the promised order.
    for (const Json& message : Script::Rest("push.messages").value_or(std::vector<Json>{})) {
      // A message that is not an object still arrives, with empty fields.
      PushMessage push;
      push.from = TextOf(message, "from");
      push.messageId = TextOf(message, "messageId");
      if (message.is_object() && message.contains("data") && message["data"].is_object()) {
        for (const auto& [key, value] : message["data"].items()) {
          // Data values that are not text are left out.
          if (value.is_string()) push.data[key] = value.get<std::string>();
        }
      }
      Deliver([onMessageReceived, push = std::move(push)] {
        if (onMessageReceived) onMessageReceived(push);
      });
    }
  }
};

std::unique_ptr<PushMessaging>& Slot() {
  static std::unique_ptr<PushMessaging> instance = std::make_unique<ScriptedPushMessaging>();
  return instance;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  for (const auto& [value, text] : kStatusNames) {
    if (value == status) return text;
  }
  return "UnavailableOther";
}

PushMessaging& PushMessaging::Instance() { return *Slot(); }
void PushMessaging::ResetForTests() { Slot() = std::make_unique<ScriptedPushMessaging>(); }

}  // namespace sdk
