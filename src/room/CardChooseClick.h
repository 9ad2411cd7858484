// The ready room's card panel: four buttons buy 1, 2, 4 or 8 cards for the coming round, and the
// decrease and increase buttons choose the bet multiple (0 to 3) the cards are played at. A click
// hands local event 1033 to the level's scripts, which send the purchase; the replies 131 and 509
// come back here. The panel also runs the tutorial's card step and, once per install, the guide that
// invites players of level 20 or more to raise the multiple.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"

namespace bingo {

struct BetChangeModel;

class CardChooseClick : public engine::Behaviour {
 public:
  // Seconds of the click guard after a purchase click.
  static constexpr float kClickGuard = 2.0f;
  // The panel swap follows a purchase after this delay.
  static constexpr double kShowReadyDelay = 1.0;
  static constexpr int32_t kMaxHardLevel = 3;

  engine::Ref<engine::Button> Btn1;
  engine::Ref<engine::SceneObject> SeleceImg1;
  engine::Ref<engine::Text> text1;
  engine::Ref<engine::Button> Btn2;
  engine::Ref<engine::SceneObject> SeleceImg2;
  engine::Ref<engine::Text> text2;
  engine::Ref<engine::Button> Btn3;
  engine::Ref<engine::SceneObject> SeleceImg3;
  engine::Ref<engine::Text> text3;
  engine::Ref<engine::Button> Btn4;
  engine::Ref<engine::SceneObject> SeleceImg4;
  engine::Ref<engine::Text> text4;
  engine::Ref<engine::SceneObject> UICardChoose;
  engine::Ref<engine::SceneObject> UIRoomInformation;
  engine::Ref<engine::Image> ReadySelectImg;
  std::shared_ptr<engine::Sprite> cardImg1;
  std::shared_ptr<engine::Sprite> cardImg2;
  std::shared_ptr<engine::Sprite> cardImg3;
  std::shared_ptr<engine::Sprite> cardImg4;
  std::shared_ptr<engine::Sprite> addDefault;
  std::shared_ptr<engine::Sprite> reduceDefault;
  std::shared_ptr<engine::Sprite> addEnable;
  std::shared_ptr<engine::Sprite> reduceEnable;
  engine::Ref<engine::SceneObject> boxImg1;
  engine::Ref<engine::SceneObject> boxImg2;
  engine::Ref<engine::SceneObject> boxImg3;
  engine::Ref<engine::SceneObject> boxImg4;
  engine::Ref<engine::SceneObject> lockImage1;
  engine::Ref<engine::SceneObject> lockImage2;
  engine::Ref<engine::SceneObject> lockImage3;
  engine::Ref<engine::SceneObject> lockImage4;
  engine::Ref<engine::Button> leftEasyBtn;
  engine::Ref<engine::Text> showHardLevelText;
  engine::Ref<engine::Button> rightHardBtn;
  engine::Ref<engine::SceneObject> guideBlackImage;
  engine::Ref<engine::SceneObject> RedKuangImage;
  engine::Ref<engine::Button> RoomInformationDetailBtn;
  engine::Ref<engine::SceneObject> SelectObj;
  engine::Ref<engine::SceneObject> NormalLevelObj;
  engine::Ref<engine::SceneObject> DoubleLevelObj;
  engine::Ref<engine::SceneObject> TrerleLevelObj;
  engine::Ref<engine::SceneObject> EpicLevelObj;
  int32_t hardLevelId = 0;
  int32_t selectIndex = 0;
  float btnClickDistanceTime = 0;
  bool IsShowDoubleHardLevelGuide = false;
  std::map<int32_t, int32_t> levelDic;
  engine::Sequence NpcModelSq;

  void Btn1Click();
  void Btn2Click();
  void Btn3Click();
  void Btn4Click();
  void EasyClick();
  void HardClick();
  // The level gate: the current multiple's unlock level against the player's.
  bool IsLevelAllowClick(int32_t index);
  // False while the click guard runs or a card count is chosen; otherwise starts the guard.
  bool isTimeAndSelectIndexAllowClick();
  void ShowEachCardCoinPrice();
  void RefreshCardBtnLockState(engine::SceneObject* btnObj, const BetChangeModel& model);
  void UpdateHardLevelUI();
  void ShowReadWithIndex(int32_t index);
  void ShowReady();
  void CancelHightLight(engine::SceneObject* obj);
  // "key#value" pieces separated by "|" into dic; pieces of another shape are skipped.
  static void HandleDic(const std::string& text, std::map<int32_t, int32_t>& dic);

  // Handlers: 509, 131, 511 and 1010.
  void GetChooseCardAndHardRet(const std::shared_ptr<Package>& pack);
  void IsAllowChoose(const std::shared_ptr<Package>& pack);
  void ReconnectToGetInfoRet(const std::shared_ptr<Package>& pack);
  void HideGuideToDefult(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void BuyCards(int32_t cardNum);
  void PostChooseCard(int32_t cardNum);
  void StartGuides();
  void RunDoubleHardLevelGuide();
  void RunCardGuide();
  void SetHardLevel(int32_t level);
  engine::Button* CardButton(int32_t index) const;
  engine::SceneObject* ChosenMark(int32_t index) const;
  void AddHandlers();
  void RemoveHandlers();
  bool registered_ = false;
};

}  // namespace bingo
