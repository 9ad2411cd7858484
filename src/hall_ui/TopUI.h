// The top overlay, drawn above everything for the whole run: the toast (the server's error messages
// and hints), the busy overlay and the disconnect panel. Every frame it also turns the device's
// reachability into the network state and the local events the hall connection and the panel act on.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Package.h"
#include "network/UIDisconnect.h"
#include "network/UiHooks.h"

namespace bingo {

class TopUI : public engine::Behaviour {
 public:
  static constexpr float kTextFade = 4.0f;
  static constexpr float kImageFade = 6.0f;

  engine::Ref<engine::Text> error_text;
  engine::Ref<engine::SceneObject> UIError;
  static inline engine::Ref<TopUI> Instance;
  engine::Ref<UIDisconnect> disconnUI;
  engine::Ref<engine::SceneObject> quiteBtn;
  engine::Ref<engine::SceneObject> reconnBtn;
  engine::Ref<engine::SceneObject> MidBtnPos;
  engine::Ref<engine::SceneObject> RightBtnPos;
  engine::Ref<engine::SceneObject> progressBg;
  bingo::DisconnUIType DisconnUIType = bingo::DisconnUIType::QuiteAndReconnectType;

  void ShowMessage(std::string error);
  void ErrorPackage(const std::shared_ptr<Package>& pack);
  void ShowDisconnect();
  // Hides the disconnect panel (the login reply after a reconnect).
  void HideDisconnect();
  void SetDisconnectType(bingo::DisconnUIType type);
  void ShowProgressUI();
  void HiddenProgressUI();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  void WatchReachability();
  bool registered_ = false;
};

}  // namespace bingo
