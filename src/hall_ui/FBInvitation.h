// The share test screen: shares the application's store page through the social wrapper. Nothing in
// the client opens it.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "sdk/SocialSdk.h"

namespace bingo {

class FBInvitation : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> btn1;
  engine::Ref<engine::Button> btn2;
  engine::Ref<engine::Button> btn3;

  // Reads "UserFBId"; nothing else.
  void GetFriend();
  void Invitation() {}
  // The store page of the application, with its title, description and picture.
  void Share();
  void GetFriendHandleResult(const sdk::GraphResult&) {}
  // Log their argument and do nothing else.
  void OnFBInvitedSucceed(const std::string& result);
  void HandleResult(const sdk::GraphResult& result);

  // The store page Share sends: storeWebHost + "/store/apps/details?id=" + the application id.
  static std::string StorePageUrl();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
