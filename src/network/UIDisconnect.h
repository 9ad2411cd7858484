// The disconnect panel held by the top overlay. Its reconnect button starts one reconnect of the hall
// connection and then stays disabled for a guard of 10 s of shown time; the quit button goes back to
// the hall. Local event 1027 (the device's network came back) presses reconnect too.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"
#include "network/UiHooks.h"

namespace bingo {

class UIDisconnect : public engine::Behaviour {
 public:
  static constexpr float kGuard = 10.0f;

  engine::Ref<engine::SceneObject> quitBtn;
  // The panel's child "Btn_reconn": while a reconnect runs its Button component is disabled, which is
  // what the top overlay's reachability watch reads.
  engine::Ref<engine::SceneObject> recBtn;
  float countDownTime = 0;
  bool begainRecon = false;

  void OnReconnect();
  // Back to the hall through the script interface's hall loader. The engine's quit notice shares the
  // name and is ignored: the application quitting presses no button.
  void OnQuit() override;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void ReconnectBtnClick(const std::shared_ptr<Package>& pack);
  void SetReconnectEnabled(bool enabled);
  bool registered_ = false;
};

}  // namespace bingo
