// An earlier hall level map: level points in windows of ten slots from the start of the table, growing
// only to the right, event points under them, picture badges drawn by the builder, hidden background
// pages, the first tutorial step and its own arrival tasks (music at once, the compensation notice
// shown at once under the dimmed background, the rank window "RankUIDisplay").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "network/MyFB.h"
#include "network/Package.h"

namespace bingo {

class ShowMapPoints2 : public engine::Behaviour {
 public:
  using MapDict = engine::OrderedMap<std::int32_t, std::shared_ptr<BigMapModel>>;

  engine::Ref<engine::Scrollbar> bar;
  engine::Ref<engine::ScrollPanel> scrollRect;
  std::vector<std::string> bgImageArr;
  std::vector<std::shared_ptr<BigMapModel>> pointArr;
  bool isBegainLoadNextMap = false;
  bool hasFindBgImage = false;
  bool isLoadPointOver = false;
  bool isLoadActivePointOver = false;
  bool isReadyPlayMainLineAB = false;
  bool isReadyBgMapAB = false;
  std::shared_ptr<engine::Bundle> bgMapAssetBundle;
  std::shared_ptr<engine::Bundle> playMainLineAssetBundle;
  float screenWid = 1280;
  float screenHeight = 720;
  float margin = 120;
  float midYPos = -320;
  int32_t currentAddIndex = 0;
  float gamePointWid = 310;
  float gamePointHeight = 290;
  float activeGamePointWid = 220;
  float TotalWid = 0;
  std::vector<std::shared_ptr<BigMapModel>> activePointArr;
  float activePointTotileWid = 0;
  int32_t currentAddActiveIndex = 99;
  engine::Ref<engine::SceneObject> CompensateModel;
  MyFB::OnFBInvitedSucceed AAA;
  engine::Sequence NpcModelSq;

  void AddPointFromTable();
  void HandleDic(const MapDict& dic);
  bool isReadyToLoad(const std::shared_ptr<BigMapModel>& model);
  bool isReadyToLoadForActivePoint(const std::shared_ptr<BigMapModel>& model);
  void AddGamePoint();
  void AddActiveGamePoint();
  void AddBgImage();
  void RefreshHallMapPicProgressFromPlayerData();
  engine::Routine LoadPlayMainlineAB();
  engine::Routine LoadBgMapAB();
  void ShowRankView(const std::shared_ptr<Package>& pack);
  engine::Routine AddPrefab(std::shared_ptr<Package> pack);
  engine::Routine WaitToRef();
  void CompensateButtonClick();
  // Starts the routine that puts "mainIcon" of the bundle at path on the point.
  void AddBtnImage(engine::SceneObject* obj, const std::string& path);

  void RefreshHallMapPicProgress(const std::shared_ptr<Package>& pack);
  void GetUserCompensateRet(const std::shared_ptr<Package>& pack);
  void HideGuideToDefult(const std::shared_ptr<Package>& pack);
  void GetRankAward(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void Arrive();
  void FirstTutorialStep();
  engine::SceneObject* Content() const;

  bool handlersAdded_ = false;
};

}  // namespace bingo
