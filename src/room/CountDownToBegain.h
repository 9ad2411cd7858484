// The round clock of a level's ready room ("Ready"). It keeps the room's current round on the root
// object from the room messages that the scripts hand to its readers (501, 511, 504) and from the two
// it takes itself (505, 111), writes the wait and join texts, ticks the local count-down, plays the
// "Ready" and "Go" animations, and on entry asks for the level's pictures and runs the arrival
// windows through the pop-up queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Package.h"
#include "scripting/Convert.h"

namespace engine {
class Bundle;
class Sprite;
}  // namespace engine

namespace bingo {

class CountDownToBegain : public engine::Behaviour {
 public:
  // The rewards' template of the level-up window, from the built-in resources.
  static constexpr const char* kLevelUpRewardModel = "LevelUpRewardModel";
  // The child of ContentImage that the level-up window's clean-up keeps.
  static constexpr const char* kVipRowName = "LevelUpVipRewardModel";
  // The level whose VIP points the level-up window has added, so that a window shown again (a visit
  // that ended before it closed) does not add them twice.
  static inline int32_t vipPointsAddedForLevel = 0;

  int32_t totalTimeToBegain = 0;
  engine::Ref<engine::Text> showTimeText;
  engine::Ref<engine::Text> showTimeText2;
  engine::Ref<engine::Text> leftText1;
  engine::Ref<engine::Text> leftText2;
  engine::Ref<engine::Text> rightText1;
  engine::Ref<engine::Text> rightText2;
  engine::Ref<engine::Text> bingoNumText;
  engine::Ref<engine::SceneObject> BGImageObj;
  float oneSecond = 0;
  DateTime targetTime;
  bool hasPushScene = false;
  std::shared_ptr<engine::Bundle> sceneAB;
  engine::Ref<engine::SceneObject> UICardChoose;
  engine::Ref<engine::SceneObject> UIRoomInformation;
  engine::Ref<engine::SceneObject> LevelUp;
  engine::Ref<engine::SceneObject> LevelUpBgImage;
  engine::Ref<engine::Button> LevelCloseButton;
  engine::Ref<engine::SceneObject> ContentImage;
  engine::Ref<engine::SceneObject> VipScoreModel;
  engine::Ref<engine::Text> vipScoreText;
  engine::Ref<engine::SceneObject> gamePointUnlockModel;
  engine::Ref<engine::Image> unlockPointImg;
  engine::Ref<engine::Text> unlockTitleText;
  engine::Ref<engine::Button> unlockSureBtn;
  engine::Ref<engine::SceneObject> readyGoObj;
  std::shared_ptr<engine::Sprite> readySp;
  std::shared_ptr<engine::Sprite> goSp;
  bool gameNetHasReconnec = false;
  int32_t eachBallTime = 5;
  int32_t waitTime = 45;
  engine::Ref<engine::SceneObject> PetNumForLevelUpObj;
  engine::Ref<engine::Text> PetNumLevelText;
  engine::Ref<engine::Text> PetNumCardNumText;

  // Readers the scripts call. Each reads the whole body before it changes anything: a body cut short
  // throws and leaves the round as it was.
  void Command_RoomReq(const std::shared_ptr<Package>& pack);        // 501
  void ReconnectToGetInfoRet(const std::shared_ptr<Package>& pack);  // 511
  void StartNewRoundOfGames(const std::shared_ptr<Package>& pack);   // 504, not read
  // Handlers of 505 and 111.
  void StartGame(const std::shared_ptr<Package>& pack);
  void GetPlayInfo(const std::shared_ptr<Package>& pack);

  // The wait or join texts of the round state.
  void InitUI();
  // Balls due: the seconds the round has run over the seconds per ball.
  int32_t getCurrentBallNum() const;
  void ShowReadyAnimation();
  void ShowGoAnimation();
  // The seconds part (0-59) of the difference of two times, negated unless oldTime plus that many
  // whole seconds is newTime exactly.
  static int32_t GetSecondsFromCompareTime(const DateTime& oldTime, const DateTime& newTime);

  // The level's game scene: waits 1.5 s when joining a running round, reads the scene bundle of the
  // persistent data folder and switches into the scene. Started by the scripts.
  void LoadScene();
  engine::Routine LoadSceneRoutine();

  // Arrival windows.
  void ShowEvaluateModel();
  void ShowLevelUp();
  void HiddenLevelUp();
  void ShowUserPetNum();
  engine::Routine HiddenPetNumForLevelUpObj();
  void ShowPointUnlockModel();
  void HiddenPointUnlockModel();
  engine::Routine WaitAndRefresh();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  // The entry's tail: rate-us prompt, refreshes after a round, level-up and point-unlock windows,
  // daily progress, the queue shown.
  void Arrival();
  void SetBackground();
  void PlayReadyGo(const std::shared_ptr<engine::Sprite>& sprite, const char* voice, float duration);
  void SetPairs(const char* left, const char* right);
  void UnloadSceneAB();

  bool registered_ = false;
};

}  // namespace bingo
