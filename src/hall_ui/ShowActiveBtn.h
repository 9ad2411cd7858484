// The hall's column of activity buttons at its left edge: one placeholder per row of the activity-button
// table under UILeft (whose column layout places them), one button per row from the left-activity
// bundle at its placeholder's world position, the free-bonus pair sharing row 1's slot, the
// daily-challenge progress, and tutorial step 4 on the free-bonus button. A rebuild replaces every
// button and placeholder; only one build runs at a time.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "network/Package.h"

namespace bingo {

struct ActiveBtnModel;

class ShowActiveBtn : public engine::Behaviour {
 public:
  using RowDict = engine::OrderedMap<int32_t, std::shared_ptr<ActiveBtnModel>>;

  static constexpr const char* kBundlePath = "Common/Activity/activity.respak";
  static constexpr const char* kProgressButton = "HallLeftModel2";
  static constexpr float kLayoutWait = 0.1f;

  engine::Ref<engine::SceneObject> UILeft;
  std::shared_ptr<engine::Bundle> assetBundle;
  std::vector<engine::Ref<engine::SceneObject>> ActiveBtnObjArr;
  // Each row's placeholder, in insertion order (row 2 shares row 1's).
  std::vector<std::pair<std::shared_ptr<ActiveBtnModel>, engine::Ref<engine::SceneObject>>> objPosDic;
  engine::Ref<engine::SceneObject> changleProgressText;
  engine::Ref<engine::SceneObject> ProgressImage;
  engine::Sequence NpcModelSq;
  engine::Ref<engine::SceneObject> firstPosObj;

  void GetChangleProgress(const std::shared_ptr<Package>& pack);
  void Command_DailyTaskFinish(const std::shared_ptr<Package>& pack);
  void RefreshHallLeftActiveBtns(const std::shared_ptr<Package>& pack);
  void RefreshHallLeftActiveBtnsSetPos(const std::shared_ptr<Package>& pack);
  void HideGuideToDefult(const std::shared_ptr<Package>& pack);

  // Placeholders for the rows, then (after the layout's wait) the buttons; one build at a time.
  void CreateActiveBtnsFromDic(const RowDict& dic);
  void SetLeftPos2();
  void ShowChangleProgress(int32_t value);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  void StartBuild();
  void StopBuild();
  engine::Routine Build();
  engine::Routine PlaceAfterLayout();
  void TutorialStep4(engine::SceneObject& button);
  bool registered_ = false;
  engine::RoutineHandle build_;
};

}  // namespace bingo
