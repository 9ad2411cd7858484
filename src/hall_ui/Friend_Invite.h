// The invite button of the friends page. Invitations are not built yet: the click does nothing.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class Friend_Invite : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> InviteBtn;

  void Click() {}
  // Logs the answer.
  void OnFBInvitedSucceed(const std::string& result);

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
