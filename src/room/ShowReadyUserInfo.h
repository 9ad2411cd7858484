// The ready room's player bar: avatar and frame, level with its experience bar and percentage, the
// ticket balance and the item total. Local event 1004 redraws it and rolls the two counters to their
// new values; 1011 sets the counters at once. Either avatar button opens the user-center window
// through the pop-up queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"

namespace bingo {

class ShowReadyUserInfo : public engine::Behaviour {
 public:
  // One step of a rolling counter.
  static constexpr float kRollStep = 0.01f;
  static constexpr const char* kUserInfoBundle = "UI/UIUserInfo/uiuserinfo.respak";
  static constexpr const char* kUserInfoTemplate = "UIUserInfo";
  static constexpr const char* kUserCenterName = "userCenter";

  engine::Ref<engine::Image> userIcon;
  engine::Ref<engine::Image> userKuangImg;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Image> jingYanImage;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> expPercentText;
  engine::Ref<engine::Text> coinText1;
  engine::Ref<engine::Text> coinText2;
  engine::Ref<engine::Text> coinText3;
  engine::Ref<engine::Button> userCenterBtn;
  engine::Ref<engine::Button> userCenterBtn2;

  // Draws everything, the counters at once.
  void ShowInfo();
  // Draws everything and rolls each counter from the number it shows to the current one.
  void ShowInfoWithRallText();
  void RefreshUserUI(const std::shared_ptr<Package>& pack);                             // 1004
  void RefreshUserUserTicketAndItemWithoutRall(const std::shared_ptr<Package>& pack);  // 1011
  // One sequence of kRollStep text steps from startValue to endValue, at most 101 steps however
  // large the change; an empty sequence when nothing changes.
  static engine::Sequence ShowTextWithRall(int32_t startValue, int32_t endValue, engine::Text* text);
  // The percentage text of exp out of upgradeExp: the fraction with six decimals, cut to five
  // characters, times 100, in general form, then "%".
  static std::string ExpPercentText(int32_t exp, int32_t upgradeExp);

  // Queues the user-center window on the pop-up queue.
  void BtnClick();
  // The queue's action: the live window, else one from the cached bundle, else the bundle loaded.
  void ShowUserCenter();

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  void Draw(bool roll);
  void Roll(engine::Text* text, int32_t to, engine::Sequence& running);
  bool registered_ = false;
  engine::Sequence tickets_;
  engine::Sequence items_;
};

}  // namespace bingo
