// The hall's friends button: queues the friends window in the pop-up queue. The queued action holds
// nothing of the button, so it still builds the window when the hall scene has gone by its turn.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"

namespace bingo {

class ShowFriened : public engine::Behaviour {
 public:
  // Not used by the code.
  engine::Ref<engine::SceneObject> giftImageObj;

  void BtnClick();
  // The queue's action: builds "Friends_UI" under the dimmed background.
  static void ShowSettingView();
  // Reads "UserFBId" and logs it; nothing on screen changes.
  void Show();
  void RefreshUserUI(const std::shared_ptr<Package>& pack);  // 1004

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
