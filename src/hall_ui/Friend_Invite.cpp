/*
 * Passes a click on the invite button to Click and registers the component by name.
 */
#include "hall_ui/Friend_Invite.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void Friend_Invite::OnStart() {
  // InviteBtn may be unset, in which case no listener is added.
  if (InviteBtn) InviteBtn->onClick.Add(this, [this] { Click(); });
}

void Friend_Invite::OnFBInvitedSucceed(const std::string& result) { engine::Log::Info(result); }

void Friend_Invite::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Returns early when the name is already known to the registry.
  if (registry.Find("Friend_Invite")) return;
  registry.Register<Friend_Invite>("Friend_Invite", "Behaviour")
      .Field("InviteBtn", &Friend_Invite::InviteBtn)
      .Operation("Click", &Friend_Invite::Click);
}

}  // namespace bingo
