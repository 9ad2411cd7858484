/*
 * Starts automatic tracking when the component starts, while login is static and can be called
 * without a component; registering twice has no further effect.
 */
#include "network/TA.h"

#include "engine/scene/ComponentRegistry.h"
#include "sdk/ProductAnalyticsSdk.h"

namespace bingo {

void TA::OnStart() { sdk::ProductAnalytics::Instance().EnableAutoTrack(kAutoTrackFlags, ""); }

void TA::Login(const std::string& accountId) { sdk::ProductAnalytics::Instance().Login(accountId, ""); }

void TA::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TA")) return;
  registry.Register<TA>("TA", "Behaviour");
}

}  // namespace bingo
