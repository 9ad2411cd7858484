// The product analytics SDK's automatic tracking (started by this component) and its login.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace bingo {

class TA : public engine::Behaviour {
 public:
  // App start, app end and app install; app crash is not tracked.
  static constexpr int kAutoTrackFlags = 35;

  void OnStart() override;

  // Logs the SDK's default instance in.
  static void Login(const std::string& accountId);

  static void Register();
};

}  // namespace bingo
